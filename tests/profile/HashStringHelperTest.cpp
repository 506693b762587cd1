/*
 * Checks the helper that guards the player record: how its hash is built, how a stored hash is
 * verified and where salts come from. Expected hashes are computed directly with the platform's
 * SHA-256 over prefix, salt and input. The fixture launches a world first because the prefix comes
 * from the running game's settings.
 */
#include <gtest/gtest.h>

#include <set>

#include <cctype>
#include <string>

#include "profile/HashStringHelper.h"
#include "profile/ProfileTestWorld.h"

namespace orvane::profiletest {
namespace {

class HashStringHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Launch(); }
  ProfileTestWorld world;
};

TEST_F(HashStringHelperTest, HashIsLowerHexSha256OfPrefixSaltAndInput) {
  const std::string inputs[] = {"", "{}", R"({"UserId":"123"})", "ünïcödé ✓"};
  for (const std::string& input : inputs) {
    std::string hash = HashStringHelper::GetSha256Hash(input, "salt42");
    EXPECT_EQ(hash, platform::Crypto::Sha256Hex(std::string(HashPrefix) + "salt42" + input));
    ASSERT_EQ(hash.size(), 64u);
    // The cast matters because isdigit is undefined for negative char values.
    for (char c : hash) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'));
  }
  // Salt and input are not interchangeable parts of one text only by accident of length.
  EXPECT_NE(HashStringHelper::GetSha256Hash("ab", "c"), HashStringHelper::GetSha256Hash("b", "ac"));
  // The parts are joined without a separator, so both calls hash the prefix followed by "cab". The
  // pair above gives "cab" and "acb" and must differ.
  EXPECT_EQ(HashStringHelper::GetSha256Hash("ab", "c"), HashStringHelper::GetSha256Hash("b", "ca"));
}

// The prefix is kept between hashes; new settings must still take effect at once.
TEST_F(HashStringHelperTest, ReloadedSettingsChangeThePrefixOfTheNextHash) {
  const std::string before = HashStringHelper::GetSha256Hash("x", "s");
  auto& settings = world.Runtime().Get<platform::Settings>();
  // With the prefix "Other", salt "s" and input "x" the hashed text is "Othersx".
  ASSERT_TRUE(settings.LoadText(R"({"HashPrefix":"Other"})").ok());
  EXPECT_EQ(HashStringHelper::GetSha256Hash("x", "s"), platform::Crypto::Sha256Hex("Othersx"));
  ASSERT_TRUE(settings.LoadText(SettingsJson()).ok());
  EXPECT_EQ(HashStringHelper::GetSha256Hash("x", "s"), before);
}

TEST_F(HashStringHelperTest, VerifyIgnoresLetterCaseAndRefusesEmptyOrWrongHashes) {
  std::string hash = HashStringHelper::GetSha256Hash("body", "77");
  std::string upper = hash;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(HashStringHelper::VerifySha256Hash("body", "77", hash));
  EXPECT_TRUE(HashStringHelper::VerifySha256Hash("body", "77", upper));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash("body", "77", ""));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash("body", "78", hash));
  // A correct beginning is not enough: one digit too few or too many must fail as well.
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash("body", "77", hash.substr(0, 63)));
  EXPECT_FALSE(HashStringHelper::VerifySha256Hash("body", "77", hash + "0"));
}

// Salts drawn from the seeded gameplay generator repeated across devices.
TEST_F(HashStringHelperTest, SaltsAreDecimalNumbersFromTheSecureSource) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    // The gameplay generator is put back to the same seed before every draw, so salts taken from
    // it would all be equal and the set would hold one entry.
    world.Runtime().random().InitState(42);
    seen.insert(HashStringHelper::GetSalt());
  }
  EXPECT_EQ(seen.size(), 50u) << "the same seed must not give the same salt";
  for (int i = 0; i < 200; ++i) {
    std::string salt = HashStringHelper::GetSalt();
    ASSERT_FALSE(salt.empty());
    // No leading zeros, so each number has just one spelling as text.
    EXPECT_TRUE(salt == "0" || salt[0] != '0') << salt;
    long long value = std::stoll(salt);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 2147483646LL);
  }
}

}  // namespace
}  // namespace orvane::profiletest
