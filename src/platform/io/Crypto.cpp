/*
 * Wraps OpenSSL for hashing, key derivation, AES-256-CBC, Base64 and random numbers, and converts
 * strictly between UTF-8 and UTF-16LE by hand. The methods share no state of their own, so each
 * call stands alone. Sizes are checked before they are narrowed to the int that OpenSSL takes.
 * Encryption and decryption both run through RunCbc, and RandomBelow draws its bytes from
 * RandomBytes. Most failures return as an IoResult, whereas the functions returning plain strings
 * log and give back an empty one.
 */
#include "platform/io/Crypto.h"

#include <climits>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/core/Log.h"

namespace orvane::platform {

namespace {

constexpr std::size_t kAesKeySize = 32;
constexpr std::size_t kAesBlockSize = 16;
constexpr std::size_t kMaxDerivedLength = 1u << 20;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

template <class T>
IoResult<T> OpenSslFailure(const char* what) {
  // Leave no stale entries behind for the next caller that reads the error queue.
  ERR_clear_error();
  return IoResult<T>::Failure(what);
}

// One path serves both directions; only the cipher text length check and the final error message
// differ. Padding always adds 1 to 16 bytes when encrypting, so 5 plain bytes become 16 and 16
// become 32.
IoResult<Bytes> RunCbc(bool encrypt, std::span<const std::uint8_t> input, std::span<const std::uint8_t> key,
                       std::span<const std::uint8_t> iv) {
  if (key.size() != kAesKeySize) return IoResult<Bytes>::Failure("AES-256 needs a 32-byte key");
  if (iv.size() != kAesBlockSize) return IoResult<Bytes>::Failure("AES-CBC needs a 16-byte iv");
  // Leaves room for one more block, so written plus tail still fits in an int.
  if (input.size() > static_cast<std::size_t>(INT_MAX) - kAesBlockSize) {
    return IoResult<Bytes>::Failure("input too large");
  }
  if (!encrypt && (input.empty() || input.size() % kAesBlockSize != 0)) {
    return IoResult<Bytes>::Failure("cipher text is not a whole number of AES blocks");
  }
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return OpenSslFailure<Bytes>("cannot create a cipher context");
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return OpenSslFailure<Bytes>("cannot initialise AES-256-CBC");
  }
  // One spare block holds the padding: 20 plain bytes get a 36-byte buffer, of which Update fills
  // 16 and Final another 16. The resize below cuts it to the 32 in use.
  Bytes output(input.size() + kAesBlockSize);
  int written = 0;
  if (!input.empty() &&
      EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    // When decrypting, the buffer may already hold plain text, and freeing a vector does not clear
    // its memory.
    OPENSSL_cleanse(output.data(), output.size());
    return OpenSslFailure<Bytes>("AES-256-CBC failed");
  }
  int tail = 0;
  // When decrypting, Update holds back the last block until Final has checked and removed its
  // padding. A wrong key usually shows up here.
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &tail) != 1) {
    OPENSSL_cleanse(output.data(), output.size());
    return OpenSslFailure<Bytes>(encrypt ? "AES-256-CBC failed" : "bad padding");
  }
  output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
  return IoResult<Bytes>::Success(std::move(output));
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Expects a valid code point, since surrogates and values above 0x10FFFF are not checked here. The
// lead byte carries the top bits and each following byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Low byte first. The unit must fit in 16 bits, as higher bits would be lost in the cast.
void AppendUtf16Unit(Bytes& out, std::uint32_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

std::string Crypto::Sha256Hex(std::string_view data) { return Sha256Hex(AsBytes(data)); }

std::string Crypto::Sha256Hex(std::span<const std::uint8_t> data) {
  // Sized for the largest digest OpenSSL has; only the first 32 bytes are filled and printed.
  std::uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length != 32) {
    ERR_clear_error();
    Log::Global().Error("Crypto: SHA-256 failed");
    return {};
  }
  return HexLower({digest, length});
}

// Two digits per byte, high half first: 0xAF gives "af".
std::string Crypto::HexLower(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(bytes.size() * 2, '\0');
  char* out = hex.data();
  for (std::uint8_t b : bytes) {
    *out++ = kDigits[b >> 4];
    *out++ = kDigits[b & 0x0F];
  }
  return hex;
}

IoResult<Bytes> Crypto::Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                       std::size_t length) {
  if (iterations < 1) return IoResult<Bytes>::Failure("PBKDF2 needs at least one iteration");
  if (length == 0 || length > kMaxDerivedLength) return IoResult<Bytes>::Failure("PBKDF2 output length out of range");
  if (password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX)) {
    return IoResult<Bytes>::Failure("PBKDF2 input too large");
  }
  static constexpr std::uint8_t kEmpty = 0;
  Bytes derived(length);
  // An empty view may carry a null pointer, so a valid address is passed along with the zero
  // length.
  if (PKCS5_PBKDF2_HMAC(password.empty() ? "" : password.data(), static_cast<int>(password.size()),
                        salt.empty() ? &kEmpty : salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(),
                        static_cast<int>(length), derived.data()) != 1) {
    return OpenSslFailure<Bytes>("PBKDF2 failed");
  }
  return IoResult<Bytes>::Success(std::move(derived));
}

IoResult<Bytes> Crypto::Aes256CbcEncrypt(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key,
                                         std::span<const std::uint8_t> iv) {
  return RunCbc(true, plain, key, iv);
}

IoResult<Bytes> Crypto::Aes256CbcDecrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                                         std::span<const std::uint8_t> iv) {
  return RunCbc(false, cipher, key, iv);
}

std::string Crypto::Base64Encode(std::span<const std::uint8_t> data) {
  if (data.empty()) return {};
  // Four characters come out for every three bytes, so this bound keeps the text length within an
  // int.
  if (data.size() > static_cast<std::size_t>(INT_MAX / 4 * 3)) {
    Log::Global().Error("Crypto: Base64 input too large");
    return {};
  }
  // The extra byte takes the terminating NUL that EVP_EncodeBlock writes. Four input bytes need 4
  // * 2 + 1 = 9, and the resize then leaves 8.
  std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
  text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return text;
}

IoResult<Bytes> Crypto::Base64Decode(std::string_view text) {
  if (text.empty()) return IoResult<Bytes>::Success({});
  if (text.size() % 4 != 0) return IoResult<Bytes>::Failure("Base64 length is not a multiple of four");
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return IoResult<Bytes>::Failure("Base64 input too large");
  // Counts '=' in the last two places only. One anywhere else falls into the loop below and is
  // refused, as in "A=A=" or "AB=C".
  std::size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsBase64Char(text[i])) return IoResult<Bytes>::Failure("invalid Base64 character");
  }
  // EVP_DecodeBlock would also skip surrounding whitespace; the check above keeps decoding strict.
  Bytes bytes(text.size() / 4 * 3);
  int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (written < 0 || static_cast<std::size_t>(written) != bytes.size()) {
    return OpenSslFailure<Bytes>("invalid Base64");
  }
  // EVP_DecodeBlock turns padding into zero bytes and counts them. "TQ==" decodes to three bytes,
  // and removing two leaves the single byte 0x4D.
  bytes.resize(bytes.size() - padding);
  return IoResult<Bytes>::Success(std::move(bytes));
}

// Walks the 16-bit units and joins each surrogate pair into one code point. A byte order mark is
// not stripped; it comes out as U+FEFF like any other character.
IoResult<std::string> Crypto::Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 2 != 0) return IoResult<std::string>::Failure("UTF-16 text has an odd number of bytes");
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t unit = static_cast<char32_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // The low half occupies bytes i + 2 and i + 3, so both must exist before they are read.
      if (i + 3 >= bytes.size()) return IoResult<std::string>::Failure("UTF-16 text has a lone surrogate");
      char32_t low = static_cast<char32_t>(bytes[i + 2] | (bytes[i + 3] << 8));
      if (low < 0xDC00 || low > 0xDFFF) return IoResult<std::string>::Failure("UTF-16 text has a lone surrogate");
      // Each half supplies ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return IoResult<std::string>::Failure("UTF-16 text has a lone surrogate");
    } else {
      AppendUtf8(text, unit);
    }
  }
  return IoResult<std::string>::Success(std::move(text));
}

IoResult<Bytes> Crypto::Utf8ToUtf16Le(std::string_view text) {
  Bytes out;
  // Two output bytes per input byte is the upper bound, reached by ASCII, so the buffer does not
  // grow again.
  out.reserve(text.size() * 2);
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    // Smallest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07u, minimum = 0x10000;
    } else {
      return IoResult<Bytes>::Failure("invalid UTF-8");
    }
    // The character takes extra + 1 bytes. E2 82 at the end of the text leaves 2 where 3 are
    // needed, so the loop below never reads past the end.
    if (text.size() - i <= extra) {
      return IoResult<Bytes>::Failure("truncated UTF-8");
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return IoResult<Bytes>::Failure("invalid UTF-8");
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return IoResult<Bytes>::Failure("invalid UTF-8");
    }
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the subtraction: 0x1F600 becomes 0xF600, giving D83D and
      // DE00.
      cp -= 0x10000;
      AppendUtf16Unit(out, 0xD800 + (cp >> 10));
      AppendUtf16Unit(out, 0xDC00 + (cp & 0x3FF));
    } else {
      AppendUtf16Unit(out, cp);
    }
    i += extra + 1;
  }
  return IoResult<Bytes>::Success(std::move(out));
}

// An empty span succeeds without a draw. After false, the contents of out must not be used.
bool Crypto::RandomBytes(std::span<std::uint8_t> out) {
  if (out.empty()) return true;
  if (out.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

IoResult<std::uint64_t> Crypto::RandomBelow(std::uint64_t bound) {
  // Also keeps the modulo below from dividing by zero.
  if (bound == 0) return IoResult<std::uint64_t>::Failure("empty random range");
  // Draws at or above the largest multiple of bound are redrawn, so every result is equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  // More than half of all draws fall below limit whatever the bound, so the loop rarely repeats
  // for long. With a bound of 10, only the top six of the 2^64 values are redrawn.
  for (;;) {
    std::uint8_t bytes[8];
    if (!RandomBytes(bytes)) return IoResult<std::uint64_t>::Failure("the secure random source failed");
    std::uint64_t value = 0;
    for (std::uint8_t b : bytes) value = (value << 8) | b;
    if (value < limit) return IoResult<std::uint64_t>::Success(value % bound);
  }
}

}  // namespace orvane::platform
