/*
 * Computes SHA-256 digests with one OpenSSL context that serves hash after hash. Update feeds
 * bytes, and both public Finish forms end the hash through FinishInto, which also prepares the
 * next one. A failure sticks in _failed: Update then does nothing and the finish reports it, until
 * Reset manages to initialise the context again.
 */
#include "platform/io/Sha256Hasher.h"

#include <utility>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/core/Log.h"
#include "platform/io/Crypto.h"

namespace orvane::platform {

Sha256Hasher::Sha256Hasher() {
  // Fetching once avoids OpenSSL 3's per-call algorithm lookup.
  _digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  _context = EVP_MD_CTX_new();
  if (_digest == nullptr || _context == nullptr) {
    ERR_clear_error();
    Log::Global().Error("Sha256Hasher: OpenSSL could not provide SHA-256");
  }
  Reset();
}

Sha256Hasher::~Sha256Hasher() {
  EVP_MD_CTX_free(_context);
  EVP_MD_free(_digest);
}

// The moved-from hasher has null handles and counts as failed, so its Update does nothing and
// Reset cannot revive it.
Sha256Hasher::Sha256Hasher(Sha256Hasher&& other) noexcept
    : _context(std::exchange(other._context, nullptr)),
      _digest(std::exchange(other._digest, nullptr)),
      _failed(std::exchange(other._failed, true)),
      _fresh(std::exchange(other._fresh, false)) {}

Sha256Hasher& Sha256Hasher::operator=(Sha256Hasher&& other) noexcept {
  if (this != &other) {
    EVP_MD_CTX_free(_context);
    EVP_MD_free(_digest);
    _context = std::exchange(other._context, nullptr);
    _digest = std::exchange(other._digest, nullptr);
    _failed = std::exchange(other._failed, true);
    _fresh = std::exchange(other._fresh, false);
  }
  return *this;
}

void Sha256Hasher::Reset() {
  // Finish already started the next hash; starting it again would only cost time.
  if (_fresh) return;
  _failed = _context == nullptr || _digest == nullptr || EVP_DigestInit_ex(_context, _digest, nullptr) != 1;
  if (_failed) ERR_clear_error();
  _fresh = !_failed;
}

void Sha256Hasher::Update(std::string_view data) { Update(Crypto::AsBytes(data)); }

void Sha256Hasher::Update(std::span<const std::uint8_t> data) {
  if (_failed || data.empty()) return;
  // Cleared before the call, so even a failed update makes the next Reset initialise again.
  _fresh = false;
  if (EVP_DigestUpdate(_context, data.data(), data.size()) != 1) {
    ERR_clear_error();
    _failed = true;
  }
}

bool Sha256Hasher::FinishInto(Digest& digest) {
  unsigned int length = 0;
  bool ok = !_failed && EVP_DigestFinal_ex(_context, digest.data(), &length) == 1 && length == digest.size();
  if (!ok) {
    ERR_clear_error();
    digest.fill(0);
    Log::Global().Error("Sha256Hasher: hashing failed");
  }
  // Finishing a hash that was fed nothing arrives here with _fresh still true. Without this line
  // Reset would return early and leave the context finalised.
  _fresh = false;
  Reset();
  return ok;
}

Sha256Hasher::Digest Sha256Hasher::Finish() {
  Digest digest{};
  FinishInto(digest);
  return digest;
}

std::string Sha256Hasher::FinishHex() {
  Digest digest{};
  if (!FinishInto(digest)) return {};
  return Crypto::HexLower(digest);
}

std::string Sha256Hasher::Hex(std::string_view data) {
  // Drops whatever an unfinished incremental hash had been fed.
  Reset();
  Update(data);
  return FinishHex();
}

}  // namespace orvane::platform
