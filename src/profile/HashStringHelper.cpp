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
  platform::Sha256Hasher& hasher = Hasher();
  hasher.Reset();
  hasher.Update(HashPrefix());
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
  std::string expected = GetSha256Hash(input, salt);
  if (expected.empty() || expected.size() != hash.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != lower(hash[i])) return false;
  }
  return true;
}

}  // namespace orvane
