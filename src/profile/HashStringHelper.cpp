#include "profile/HashStringHelper.h"

#include <cstddef>
#include <cstdint>
#include <random>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/io/Crypto.h"
#include "platform/io/Settings.h"
#include "platform/io/Sha256Hasher.h"

namespace orvane {

platform::Sha256Hasher& HashStringHelper::Hasher() {
  static platform::Sha256Hasher hasher;
  return hasher;
}

const std::string& HashStringHelper::HashPrefix() {
  // Read once per loaded settings rather than on every hash: saves hash on every change.
  static std::uint64_t cachedRevision = 0;
  static std::string cached;
  static const std::string none;
  platform::Runtime* runtime = platform::Runtime::Current();
  const std::string* prefix = &none;
  if (runtime != nullptr) {
    const platform::Settings& settings = runtime->Get<platform::Settings>();
    if (settings.Revision() != cachedRevision) {
      cached = settings.GetString("HashPrefix");
      cachedRevision = settings.Revision();
    }
    prefix = &cached;
  }
  if (prefix->empty()) {
    // Hashes made without the prefix match neither the stored records nor the backend.
    static bool reported = false;
    if (!reported) {
      reported = true;
      platform::Log& log = runtime != nullptr ? runtime->log() : platform::Log::Global();
      log.Error("HashStringHelper: the HashPrefix setting is missing");
    }
  }
  return *prefix;
}

std::string HashStringHelper::GetSha256Hash(std::string_view input, std::string_view salt) {
  return GetSha256Hash(Hasher(), HashPrefix(), input, salt);
}

std::string HashStringHelper::GetSha256Hash(platform::Sha256Hasher& hasher, std::string_view prefix,
                                            std::string_view input, std::string_view salt) {
  hasher.Reset();
  hasher.Update(prefix);
  hasher.Update(salt);
  hasher.Update(input);
  return hasher.FinishHex();
}

std::string HashStringHelper::GetSalt() {
  // 0 to 2147483646 from the secure source, so salts do not repeat across devices.
  platform::IoResult<std::uint64_t> drawn = platform::Crypto::RandomBelow(2147483647);
  if (!drawn.ok()) {
    platform::Log::Global().Error("HashStringHelper: cannot draw a salt: " + drawn.error);
    std::random_device device;
    drawn.value = device() % 2147483647U;
  }
  return std::to_string(drawn.value);
}

bool HashStringHelper::VerifySha256Hash(std::string_view input, std::string_view salt, std::string_view hash) {
  if (hash.empty()) return false;
  return HashMatches(GetSha256Hash(input, salt), hash);
}

bool HashStringHelper::HashMatches(std::string_view expected, std::string_view hash) {
  if (hash.empty() || expected.empty() || expected.size() != hash.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // Every digit is looked at, so the time taken says nothing about where a forged hash differs.
  unsigned difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(expected[i] ^ lower(hash[i]));
  }
  return difference == 0;
}

}  // namespace orvane
