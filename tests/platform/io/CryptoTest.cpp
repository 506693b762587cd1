/*
 * Checks the Crypto helpers and Sha256Hasher against published vectors, then against input that
 * they must refuse. Hashes, key derivation, AES-256 in CBC mode, Base64 and UTF-16 conversion have
 * fixed expected bytes, and the random numbers are checked by range and spread. Helpers that can
 * fail return a result with ok(), value and error, so refusals are tested through ok() and not
 * through exceptions.
 */
#include "platform/io/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/Sha256Hasher.h"

namespace orvane::platform {
namespace {

// Reads two digits per byte, so "603d" gives 0x60 and 0x3d. An odd last digit is dropped, and
// std::stoi throws if a pair does not start with a hex digit.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// FIPS 180-2 / NIST examples.
TEST(Crypto, Sha256MatchesPublishedVectors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  Sha256Hasher hasher;
  for (const auto& [input, digest] : cases) {
    EXPECT_EQ(Crypto::Sha256Hex(input), digest) << input;
    // The reused context must not carry state from one hash into the next.
    EXPECT_EQ(hasher.Hex(input), digest) << input;
    // Hashing the same input twice in a row shows that finishing one hash leaves the object ready
    // for the next.
    EXPECT_EQ(hasher.Hex(input), digest) << input;
  }
}

TEST(Crypto, Sha256HasherHashesIncrementally) {
  Sha256Hasher hasher;
  // A million letters in all. 1000 is not a multiple of SHA-256's 64-byte block (15 x 64 + 40), so
  // each update leaves a partial block that the hasher must carry over.
  const std::string block(1000, 'a');
  for (int i = 0; i < 1000; ++i) hasher.Update(block);
  EXPECT_EQ(hasher.FinishHex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

  // Continues on the finished object, without a reset call, and feeds "abc" in pieces.
  hasher.Update("ab");
  // An empty view has a null pointer and length 0; it must add nothing to the hash.
  hasher.Update(std::string_view());
  hasher.Update(Crypto::AsBytes("c"));
  EXPECT_EQ(Crypto::HexLower(hasher.Finish()), Crypto::Sha256Hex("abc"));

  // The old object is not used again; the new one must have taken over a working context.
  Sha256Hasher moved = std::move(hasher);
  EXPECT_EQ(moved.Hex("abc"), Crypto::Sha256Hex("abc"));
}

// RFC 6070 (the 16777216-iteration vector is left out: too slow for the suite).
TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
  struct Case {
    std::string_view password;
    std::string_view salt;
    int iterations;
    std::size_t length;
    std::string_view derived;
  };
  // The last case gives its lengths, 9 and 5, because a view built from the bare literal would end
  // at the zero byte inside it. The 25-byte case asks for more than one 20-byte SHA-1 block, so a
  // second block has to be derived and cut.
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases) {
    auto derived = Crypto::Pbkdf2HmacSha1(c.password, Crypto::AsBytes(c.salt), c.iterations, c.length);
    ASSERT_TRUE(derived.ok()) << derived.error;
    EXPECT_EQ(Crypto::HexLower(derived.value), c.derived);
  }
  // Zero iterations or a zero length has no meaningful key, so both are refused instead of giving
  // an empty one.
  EXPECT_FALSE(Crypto::Pbkdf2HmacSha1("p", Crypto::AsBytes("s"), 0, 20).ok());
  EXPECT_FALSE(Crypto::Pbkdf2HmacSha1("p", Crypto::AsBytes("s"), 1, 0).ok());
}

// Holds one vector for all AES tests: a 32-byte key, a 16-byte initialisation vector and four
// 16-byte blocks of text with their cipher blocks. The published cipher has no padding, which the
// tests have to account for.
class CryptoAes256Cbc : public ::testing::Test {
 protected:
  // NIST SP 800-38A, F.2.5 (encrypt) and F.2.6 (decrypt).
  const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const Bytes cipher = FromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
};

TEST_F(CryptoAes256Cbc, MatchesNistSp80038aWithAPaddingBlock) {
  auto encrypted = Crypto::Aes256CbcEncrypt(plain, key, iv);
  ASSERT_TRUE(encrypted.ok()) << encrypted.error;
  // Four whole blocks of input get a fifth block of padding.
  ASSERT_EQ(encrypted.value.size(), 80u);
  // In CBC a block depends on the ones before it, not after, so the added padding leaves the first
  // four equal to the published ones.
  EXPECT_EQ(Bytes(encrypted.value.begin(), encrypted.value.begin() + 64), cipher);

  // The published cipher blocks followed by that padding block decrypt to the published text.
  Bytes padded = cipher;
  // The padding block is taken from the encryption above because it is chained to the fourth
  // cipher block and belongs only after that one.
  padded.insert(padded.end(), encrypted.value.begin() + 64, encrypted.value.end());
  auto decrypted = Crypto::Aes256CbcDecrypt(padded, key, iv);
  ASSERT_TRUE(decrypted.ok()) << decrypted.error;
  EXPECT_EQ(decrypted.value, plain);
}

TEST_F(CryptoAes256Cbc, RoundTripsAnyLength) {
  // Lengths around the block border, where padding is easiest to get wrong.
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
    Bytes data(length, 0x5a);
    auto encrypted = Crypto::Aes256CbcEncrypt(data, key, iv);
    ASSERT_TRUE(encrypted.ok());
    // Padding adds between 1 and 16 bytes: 0 and 15 give 16, 16 and 17 give 32, and 100 gives 112.
    EXPECT_EQ(encrypted.value.size(), (length / 16 + 1) * 16);
    auto decrypted = Crypto::Aes256CbcDecrypt(encrypted.value, key, iv);
    ASSERT_TRUE(decrypted.ok()) << length;
    EXPECT_EQ(decrypted.value, data);
  }
}

TEST_F(CryptoAes256Cbc, RefusesBadPaddingLengthsAndKeys) {
  // The unpadded vector ends in 0x10 but not in sixteen of them: not PKCS#7.
  auto unpadded = Crypto::Aes256CbcDecrypt(cipher, key, iv);
  EXPECT_FALSE(unpadded.ok());
  EXPECT_EQ(unpadded.error, "bad padding");

  // Even an empty text encrypts to one block, so an empty cipher is not valid. 15 and 17 bytes are
  // not whole blocks.
  const Bytes empty;
  const Bytes shortCipher(15, 1);
  const Bytes oddCipher(17, 1);
  EXPECT_FALSE(Crypto::Aes256CbcDecrypt(empty, key, iv).ok());
  EXPECT_FALSE(Crypto::Aes256CbcDecrypt(shortCipher, key, iv).ok());
  EXPECT_FALSE(Crypto::Aes256CbcDecrypt(oddCipher, key, iv).ok());
  // One byte short of the 32 and 16 that are needed; a short key must be refused, not filled up.
  const Bytes shortKey(31, 1);
  const Bytes shortIv(15, 1);
  EXPECT_FALSE(Crypto::Aes256CbcDecrypt(cipher, shortKey, iv).ok());
  EXPECT_FALSE(Crypto::Aes256CbcDecrypt(cipher, key, shortIv).ok());
  EXPECT_FALSE(Crypto::Aes256CbcEncrypt(plain, shortKey, iv).ok());
}

// RFC 4648, section 10.
TEST(Crypto, Base64MatchesRfc4648AndRefusesInvalidText) {
  // Covers each remainder of a division by three: one byte left over ends in two "=", two bytes in
  // one, and none in no padding.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Crypto::Base64Encode(FromText(plain)), encoded);
    auto decoded = Crypto::Base64Decode(encoded);
    ASSERT_TRUE(decoded.ok()) << encoded;
    EXPECT_EQ(decoded.value, FromText(plain));
  }
  // Chosen because its first two groups of six bits are 62 and 63, which use "+" and "/", and
  // because it contains a zero byte.
  const Bytes binary = {0xfb, 0xff, 0x00, 0x3e};
  EXPECT_EQ(Crypto::Base64Encode(binary), "+/8APg==");

  // Covers missing or partial padding, white space, a foreign character, "=" too early, text after
  // the padding, and the "-" and "_" of the URL alphabet. Decoding is strict and does not skip or
  // repair any of these.
  const std::string_view invalid[] = {"Zg",    "Zg=",      "Z===",     "Zm9v\n", " Zm9v", "Zm9v YmFy",
                                      "Zm9*",  "=Zm9",     "Zm=v",     "Zg==Zg==", "Zm9-", "Zm9_"};
  for (std::string_view text : invalid) EXPECT_FALSE(Crypto::Base64Decode(text).ok()) << text;
}

TEST(Crypto, Utf16LittleEndianConvertsBothWaysAndRefusesBrokenText) {
  const std::string utf8 = "A\xe2\x82\xac\xf0\x9f\x98\x80";  // "A€😀"
  // Low byte first: U+20AC is stored as ac 20. U+1F600 needs a pair: 0xF600 remains after taking
  // off 0x10000, its upper ten bits give d83d and its lower ten give de00.
  const Bytes utf16 = {0x41, 0x00, 0xac, 0x20, 0x3d, 0xd8, 0x00, 0xde};
  auto encoded = Crypto::Utf8ToUtf16Le(utf8);
  ASSERT_TRUE(encoded.ok());
  EXPECT_EQ(encoded.value, utf16);
  auto decoded = Crypto::Utf16LeToUtf8(utf16);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value, utf8);

  const Bytes badUtf16[] = {
      {0x41},                    // odd length
      {0x3d, 0xd8},              // high surrogate at the end
      {0x00, 0xde, 0x41, 0x00},  // low surrogate first
      {0x3d, 0xd8, 0x41, 0x00},  // high surrogate without its low half
  };
  for (const Bytes& bytes : badUtf16) EXPECT_FALSE(Crypto::Utf16LeToUtf8(bytes).ok());

  // In order: a byte UTF-8 does not use, an overlong zero, an encoded surrogate, a value above
  // U+10FFFF, a sequence cut short, and a continuation byte with no start.
  const std::string_view badUtf8[] = {"\xff", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "a\x80"};
  for (std::string_view text : badUtf8) EXPECT_FALSE(Crypto::Utf8ToUtf16Le(text).ok());
}

TEST(Crypto, RandomBelowStaysInRangeAndCoversIt) {
  // No number lies below 0, so this is an error; below 1 the only answer is 0.
  EXPECT_FALSE(Crypto::RandomBelow(0).ok());
  EXPECT_EQ(Crypto::RandomBelow(1).value, 0u);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 600; ++i) {
    auto r = Crypto::RandomBelow(6);
    ASSERT_TRUE(r.ok());
    // Stops the test before the value is used as an index, since a larger one would write outside
    // the vector.
    ASSERT_LT(r.value, 6u);
    ++seen[r.value];
  }
  // 600 draws over six values average 100 each with a standard deviation of about 9, so a fair
  // generator practically never falls to 40.
  for (int count : seen) EXPECT_GT(count, 40) << "each value turns up";
}

}  // namespace
}  // namespace orvane::platform
