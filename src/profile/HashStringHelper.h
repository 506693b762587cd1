#pragma once

#include <string>
#include <string_view>

namespace orvane {

namespace platform {
class Sha256Hasher;
}

// Integrity texts of stored records and backend signatures: lower-case hex SHA-256 of
// hash prefix + salt + input. The hash prefix is the "HashPrefix" setting of the runtime that
// is running; the backend must use the same one.
class HashStringHelper {
 public:
  HashStringHelper() = delete;

  // 64 lower-case hex digits.
  static std::string GetSha256Hash(std::string_view input, std::string_view salt);
  // A fresh per-request salt: 0..2147483646 from the runtime's random generator, in decimal.
  static std::string GetSalt();
  // Case-insensitive comparison with GetSha256Hash(input, salt); an empty hash never matches.
  static bool VerifySha256Hash(std::string_view input, std::string_view salt, std::string_view hash);

  // The same text with the prefix and hasher given, for code that runs off the main thread (the
  // backend server keeps one hasher per thread).
  static std::string GetSha256Hash(platform::Sha256Hasher& hasher, std::string_view prefix, std::string_view input,
                                   std::string_view salt);
  // A received hash against the expected lower-case one, without regard to letter case.
  static bool HashMatches(std::string_view expected, std::string_view hash);

 private:
  // One hasher, made on first use and reused for every hash of the run.
  static platform::Sha256Hasher& Hasher();
  static const std::string& HashPrefix();
};

}  // namespace orvane
