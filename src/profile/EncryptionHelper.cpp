/*
 * Decrypts stored text entries in a fixed chain: Base64 to bytes, a key and IV derived from
 * password and salt, AES-256-CBC, then UTF-16LE to UTF-8. The short overload takes password and
 * salt from the settings and hands over to the full one. Each step that fails ends the chain with
 * a message naming that step.
 */
#include "profile/EncryptionHelper.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/io/Crypto.h"
#include "platform/io/Settings.h"

namespace orvane {

platform::IoResult<std::string> EncryptionHelper::Decrypt(std::string_view cipherText) {
  using Result = platform::IoResult<std::string>;
  platform::Runtime* runtime = platform::Runtime::Current();
  if (runtime == nullptr) return Result::Failure("no runtime to read the legacy key from");
  const platform::Settings& settings = runtime->Get<platform::Settings>();
  std::string password = settings.GetString("LegacyPassword");
  platform::IoResult<platform::Bytes> salt = platform::Crypto::Base64Decode(settings.GetString("LegacySalt"));
  // An empty password or salt is refused here, so a missing setting is reported as such and not as
  // a failed decryption.
  if (password.empty() || !salt.ok() || salt.value.empty()) {
    return Result::Failure("the LegacyPassword or LegacySalt setting is missing or malformed");
  }
  return Decrypt(cipherText, password, salt.value);
}

platform::IoResult<std::string> EncryptionHelper::Decrypt(std::string_view cipherText, std::string_view password,
                                                          std::span<const std::uint8_t> salt) {
  using Result = platform::IoResult<std::string>;
  // Stored texts went through a form encoding that turned '+' into spaces.
  std::string base64(cipherText);
  // A space is not a Base64 character, so turning each one back is unambiguous: "ab c" becomes
  // "ab+c".
  std::replace(base64.begin(), base64.end(), ' ', '+');
  platform::IoResult<platform::Bytes> cipher = platform::Crypto::Base64Decode(base64);
  if (!cipher.ok()) return Result::Failure("legacy entry is not Base64: " + cipher.error);

  // One derivation yields 48 bytes: the first 32 are the AES-256 key, the last 16 the IV.
  platform::IoResult<platform::Bytes> derived = platform::Crypto::Pbkdf2HmacSha1(password, salt, KeyIterations, 48);
  if (!derived.ok()) return Result::Failure("legacy key derivation failed: " + derived.error);
  // Both spans only view the derived bytes, so that buffer must stay alive and unchanged until
  // decryption is done.
  std::span<const std::uint8_t> key(derived.value.data(), 32);
  std::span<const std::uint8_t> iv(derived.value.data() + 32, 16);

  platform::IoResult<platform::Bytes> plain = platform::Crypto::Aes256CbcDecrypt(cipher.value, key, iv);
  if (!plain.ok()) return Result::Failure("legacy entry does not decrypt: " + plain.error);
  platform::IoResult<std::string> text = platform::Crypto::Utf16LeToUtf8(plain.value);
  if (!text.ok()) return Result::Failure("legacy entry is not UTF-16LE text: " + text.error);
  return text;
}

}  // namespace orvane
