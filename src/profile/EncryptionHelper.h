#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/io/IoResult.h"

namespace orvane {

// Reads the encrypted records an earlier version of the game stored. Nothing writes this form
// any more. The key comes from the "LegacyPassword" and "LegacySalt" (Base64) settings.
class EncryptionHelper {
 public:
  static constexpr int KeyIterations = 1000;

  EncryptionHelper() = delete;

  // The record's JSON text, or an error (never quoting the input) when the text is not Base64,
  // does not decrypt or is not UTF-16LE.
  static platform::IoResult<std::string> Decrypt(std::string_view cipherText);
  static platform::IoResult<std::string> Decrypt(std::string_view cipherText, std::string_view password,
                                                 std::span<const std::uint8_t> salt);
};

}  // namespace orvane
