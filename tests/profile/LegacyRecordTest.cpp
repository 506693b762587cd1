/*
 * Checks how records in the older encrypted form, and records that still hold a password, are
 * taken over. Most tests put an entry straight into storage, launch a world on it and boot, then
 * compare what the controllers report with what was stored again. Usable entries keep their values
 * and end up as plain JSON with a matching hash, while undecodable ones give way to a new player.
 * The remaining tests call the decryption helper directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>

#include "platform/io/CredentialStore.h"
#include "profile/EncryptionHelper.h"
#include "profile/ProfileTestWorld.h"

namespace orvane::profiletest {
namespace {

// A legacy record whose Base64 text holds a '+', stored with spaces in its place as the old
// version's form encoding left it.
std::string LegacyTextWithSpaces(int& goldOut) {
  // Key and IV are fixed, so the cipher text depends only on the JSON. Changing the gold changes
  // it until a '+' turns up, and the amount found is handed back for the caller to compare.
  for (int gold = 100; gold < 400; ++gold) {
    std::string cipher = EncryptLegacy(R"({"UserId":"300000000000001","Gold":)" + std::to_string(gold) +
                                       R"(,"Level":12,"CarInventory":[2,5],"SessionCount":7})");
    if (cipher.find('+') == std::string::npos) continue;
    std::replace(cipher.begin(), cipher.end(), '+', ' ');
    goldOut = gold;
    return cipher;
  }
  // An empty result means no amount gave a '+'; the caller must check for it, or the case would
  // not be tested.
  return {};
}

TEST(LegacyRecord, DecryptUndoesTheOldEncryption) {
  const std::string json = R"({"IsAudioMuted":true,"IsVibrateMuted":false,"Name":"Ünï"})";
  platform::IoResult<std::string> plain = EncryptionHelper::Decrypt(EncryptLegacy(json), LegacyPassword, LegacySalt());
  ASSERT_TRUE(plain.ok()) << plain.error;
  EXPECT_EQ(plain.value, json);

  platform::IoResult<std::string> wrongKey =
      EncryptionHelper::Decrypt(EncryptLegacy(json, "OtherPass0"), LegacyPassword, LegacySalt());
  // A wrong key can by chance leave valid padding, so success alone is no failure here; only
  // getting the original text back is.
  EXPECT_FALSE(wrongKey.ok() && wrongKey.value == json);
}

TEST(LegacyRecord, EntryWithoutHashIsReadAndStoredAgainInTheCurrentForm) {
  ProfileTestWorld world;
  int gold = 0;
  const std::string cipher = LegacyTextWithSpaces(gold);
  ASSERT_FALSE(cipher.empty());
  // Only the record is written, with no hash beside it, as the older form had none.
  world.WriteStored([&](platform::PreferenceStore& s) { s.SetString("current_user", cipher); });

  world.Launch();
  world.Boot();
  EXPECT_EQ(world.User().GetUserId(), "300000000000001");
  EXPECT_EQ(world.User().GetGold(), gold);
  EXPECT_EQ(world.User().GetLevel(), 12);
  EXPECT_EQ(world.User().GetCarInventory(), (std::vector<int>{2, 5}));
  // The record came with 7 sessions and Boot counts one more.
  EXPECT_EQ(world.User().GetSessionCount(), 8);

  // The boot's forced save replaced the encrypted form.
  const std::string json = world.StoredString("current_user");
  EXPECT_EQ(world.StoredString("current_user_hash"), RecordHash(json));
  EXPECT_EQ(world.StoredUser().Gold, gold);
}

TEST(LegacyRecord, PasswordInAnOldRecordMovesToTheCredentialStore) {
  ProfileTestWorld world;
  const std::string secret = "old-Secret-99";
  world.WriteStored([&](platform::PreferenceStore& s) {
    s.SetString("current_user", EncryptLegacy(R"({"UserId":"400000000000002","Password":")" + secret + R"("})"));
  });
  world.Launch();
  world.Boot();
  // The controller still supplies the password although the stored record no longer holds it, and
  // the search below makes sure it isn't left anywhere in the text.
  EXPECT_EQ(world.User().GetPassword(), secret);
  EXPECT_EQ(world.StoredUser().Password, "");
  EXPECT_EQ(world.StoredString("current_user").find(secret), std::string::npos);
}

// The password used to leave the record even when the credential store refused it.
TEST(LegacyRecord, APasswordTheCredentialStoreRefusesStaysInTheRecord) {
  ProfileTestWorld world;
  const std::string secret = "kept-Secret-7";
  // This record is in the current hashed form, so the move of the password doesn't depend on the
  // old encryption.
  world.WriteStoredRecord(R"({"UserId":"400000000000009","Password":")" + secret + R"("})");
  // A folder where the store's file belongs: every write fails.
  const std::filesystem::path blocker = world.DataDir() / platform::CredentialStore::FileName;
  std::filesystem::create_directories(blocker / "in-the-way");
  world.Launch();
  world.Boot();
  EXPECT_EQ(world.StoredUser().Password, secret) << "not dropped before the store has it";
  EXPECT_EQ(world.User().GetPassword(), secret);

  std::filesystem::remove_all(blocker);
  // The second start finds the password still in the record and tries the move again, this time
  // with nothing blocking the file.
  world.Launch();
  world.Boot();
  EXPECT_EQ(world.User().GetPassword(), secret);
  EXPECT_EQ(world.StoredUser().Password, "") << "moved once the store takes it";
}

TEST(LegacyRecord, UndecodableEntriesGiveANewRecord) {
  std::string truncated = EncryptLegacy(R"({"UserId":"400000000000003"})");
  // Dropping one group of four characters keeps the text valid Base64 but leaves 63 of the 64
  // cipher bytes, which is no whole number of 16-byte blocks.
  truncated.resize(truncated.size() - 4);
  struct Case {
    const char* name;
    std::string text;
  };
  // The cases fail at successive stages: Base64, block size, key, JSON and finally the kind of
  // JSON value.
  const Case cases[] = {
      {"not Base64", "this is *not* base64!"},
      {"bad padding", "QUJDRA="},
      {"misplaced padding", "QU=JDRA="},
      {"not a whole cipher block", "QUJDRA=="},
      {"truncated cipher", truncated},
      {"empty", ""},
      {"wrong key", EncryptLegacy(R"({"UserId":"400000000000004"})", "Wrongpass1")},
      {"plain text, not JSON", EncryptLegacy("hello there")},
      {"JSON but not an object", EncryptLegacy("[1,2]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileTestWorld world;
    world.WriteStored([&](platform::PreferenceStore& s) { s.SetString("current_user", c.text); });
    world.Launch();
    // One callback with true, made before InitUser returns: a bad entry must not keep the game
    // from starting.
    EXPECT_EQ(world.Boot(), 1);
    EXPECT_EQ(world.User().GetUserId().size(), 15u);
    EXPECT_EQ(world.User().GetGold(), 50);
    EXPECT_EQ(world.StoredString("current_user_hash"), RecordHash(world.StoredString("current_user")));
  }
}

TEST(LegacyRecord, OddByteCountIsNotUtf16) {
  platform::Bytes derived = platform::Crypto::Pbkdf2HmacSha1(LegacyPassword, LegacySalt(), 1000, 48).value;
  // Three bytes can't be UTF-16. They are encrypted here with the right key and IV because
  // EncryptLegacy converts its text first and so can't produce an odd count; decryption itself
  // works and only the text conversion can refuse.
  const std::uint8_t odd[] = {'{', 0, '}'};
  platform::Bytes cipher =
      platform::Crypto::Aes256CbcEncrypt(odd, std::span(derived.data(), 32), std::span(derived.data() + 32, 16)).value;
  platform::IoResult<std::string> plain =
      EncryptionHelper::Decrypt(platform::Crypto::Base64Encode(cipher), LegacyPassword, LegacySalt());
  EXPECT_FALSE(plain.ok());
}

}  // namespace
}  // namespace orvane::profiletest
