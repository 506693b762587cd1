#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;
struct evp_md_st;

namespace orvane::platform {

// One SHA-256 context reused for every hash, so hashing in a loop costs no allocation or
// algorithm lookup. Not thread-safe; the game hashes on the main thread only.
class Sha256Hasher {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256Hasher();
  ~Sha256Hasher();
  Sha256Hasher(const Sha256Hasher&) = delete;
  Sha256Hasher& operator=(const Sha256Hasher&) = delete;
  Sha256Hasher(Sha256Hasher&& other) noexcept;
  Sha256Hasher& operator=(Sha256Hasher&& other) noexcept;

  // Incremental use: Update as often as needed, then Finish (which starts the next hash).
  void Reset();
  void Update(std::string_view data);
  void Update(std::span<const std::uint8_t> data);
  // All zero if OpenSSL failed at any step since the last Reset or Finish.
  Digest Finish();
  // 64 lower-case hex digits, or "" if OpenSSL failed.
  std::string FinishHex();

  // One-shot hex digest of `data`.
  std::string Hex(std::string_view data);

 private:
  bool FinishInto(Digest& digest);

  evp_md_ctx_st* _context = nullptr;
  evp_md_st* _digest = nullptr;
  bool _failed = false;
  // Initialised and fed nothing since.
  bool _fresh = false;
};

}  // namespace orvane::platform
