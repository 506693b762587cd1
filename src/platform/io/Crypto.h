#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/IoResult.h"

namespace orvane::platform {

using Bytes = std::vector<std::uint8_t>;

// Standard primitives on OpenSSL's EVP layer; nothing here is hand-rolled crypto. Failures on
// outside input (bad padding, bad Base64, bad UTF-16) come back as error values.
class Crypto {
 public:
  Crypto() = delete;

  static std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }

  // 64 lower-case hex digits ("" only if OpenSSL itself fails). For many hashes in a row,
  // Sha256Hasher reuses one context.
  static std::string Sha256Hex(std::string_view data);
  static std::string Sha256Hex(std::span<const std::uint8_t> data);

  static std::string HexLower(std::span<const std::uint8_t> bytes);

  // The system's secure random source (OpenSSL's RAND_bytes), for ids and salts that must not
  // repeat across devices or be guessed. False only if OpenSSL cannot seed itself.
  static bool RandomBytes(std::span<std::uint8_t> out);
  // A uniform number in [0, bound) from RandomBytes, without modulo bias; bound >= 1.
  static IoResult<std::uint64_t> RandomBelow(std::uint64_t bound);

  // PBKDF2 with HMAC-SHA1; iterations >= 1 and 1 <= length <= 1 MiB.
  static IoResult<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                        int iterations, std::size_t length);

  // AES-256-CBC with PKCS#7 padding; key of 32 bytes, iv of 16.
  static IoResult<Bytes> Aes256CbcEncrypt(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> iv);
  static IoResult<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> iv);

  // Standard alphabet with '=' padding, no line breaks. Decoding is strict: anything outside the
  // alphabet (including whitespace), a length that is not a multiple of four or misplaced
  // padding is refused.
  static std::string Base64Encode(std::span<const std::uint8_t> data);
  static IoResult<Bytes> Base64Decode(std::string_view text);

  // Strict conversions: an odd byte count, a lone surrogate or invalid UTF-8 is an error.
  static IoResult<std::string> Utf16LeToUtf8(std::span<const std::uint8_t> bytes);
  static IoResult<Bytes> Utf8ToUtf16Le(std::string_view text);
};

}  // namespace orvane::platform
