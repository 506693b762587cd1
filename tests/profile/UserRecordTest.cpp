/*
 * Checks the text form of the user record and what the start of the game makes of a stored one.
 * The first tests compare serialised records byte for byte, which matters because the stored hash
 * is taken over the exact text. The boot tests then plant a text and a hash, launch, and look at
 * the resulting player: kept, repaired member by member, or replaced by a new one. Repeated saves
 * and the generation of user ids close the set. InitUser only loads, or creates when needed, while
 * Boot also counts a session, so tests choose between them by what they count.
 */
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cctype>
#include <string>

#include "profile/ProfileTestWorld.h"
#include "support/RandomRecord.h"

namespace orvane::profiletest {
namespace {

// The raw pieces join into one string without separators, so the commas at their ends belong to
// the JSON. Renaming, reordering or adding a member of User changes this text.
constexpr const char* NewRecordText =
    R"({"UserId":"","Password":"","NickName":"","Token":"","Trophy":0,"MaxReachedTrophy":0,"Gold":50,)"
    R"("InGame":false,"WinSequence":0,"RegisterTimestamp":0,"Country":"","LastPlayedLevel":"","SessionCount":0,)"
    R"("IsAdsRemoved":false,"Speed":1,"Acceleration":1,"BoostStorage":1,"BoostForce":1,"IsPasswordNew":false,)"
    R"("IsFbLoggedIn":false,"SelectedCarId":0,"IsGdprAccepted":false,"CarInventory":[],)"
    R"("DailyGoldLimitTimestamp":0,"DailyReceivedGold":0,"LastJoinedTournamentId":"",)"
    R"("LastJoinedTournamentGroupId":"","Level":1,"InterstitialWatchCount":0,"RewardedWatchCount":0,"KeysCount":0,)"
    R"("FogDensityStatus":-1})";

// Fifteen digits without a leading zero. The size is tested first, so id[0] is not looked at for
// an empty id.
bool IsValidUserId(const std::string& id) {
  return id.size() == 15 && id[0] >= '1' && id[0] <= '9' &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST(UserRecord, NewRecordTextHasEveryMemberInOrderCompact) {
  EXPECT_EQ(platform::Json::ToJson(User{}), NewRecordText);
}

TEST(UserRecord, DirectWriterGivesTheTreesBytesForRandomRecords) {
  testsupport::RandomRecord random(87);
  for (int i = 0; i < 300; ++i) {
    User user;
    random.Fill(user);
    // Two routes to the same text: written directly from the record, and dumped from a value tree.
    // They must agree on each byte, including escapes and number formats.
    ASSERT_EQ(platform::Json::ToJson(user), platform::Json::Dump(platform::Json::ToValue(user))) << "record " << i;
  }
}

TEST(UserRecord, FilledRecordRoundTripsThroughText) {
  User user;
  user.UserId = "123456789012345";
  // Non-ASCII letters and quotes exercise encoding and escaping; the repeated 3 in the inventory
  // shows that duplicates and order survive.
  user.NickName = "Zoë \"Z\"";
  user.CarInventory = {3, 1, 3};
  user.FogDensityStatus = 1;
  user.Gold = -20;
  std::string text = platform::Json::ToJson(user);
  EXPECT_NE(text.find(R"("CarInventory":[3,1,3])"), std::string::npos);
  platform::JsonResult<User> back = platform::Json::FromJson<User>(text);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(platform::Json::ToJson(back.value), text);
}

class UserBoot : public ::testing::Test {
 protected:
  ProfileTestWorld world;
};

TEST_F(UserBoot, FirstStartCreatesSavedRecord) {
  // The segment has to be in place before the hub starts, as it decides the A/B status of a new
  // record; segment 4 leads to status 1 below.
  world.beforeHub = [](platform::PreferenceStore& prefs) { prefs.SetInt("deviceUniqueSegment", 4); };
  world.Launch();
  EXPECT_EQ(world.Boot(), 1);

  ASSERT_TRUE(world.StoredHas("current_user"));
  const std::string json = world.StoredString("current_user");
  EXPECT_EQ(world.StoredString("current_user_hash"), RecordHash(json));
  User stored = world.StoredUser();
  EXPECT_TRUE(IsValidUserId(stored.UserId)) << stored.UserId;
  EXPECT_EQ(stored.Gold, 50);
  EXPECT_EQ(stored.Level, 1);
  EXPECT_EQ(stored.FogDensityStatus, 1);  // segment 4
  EXPECT_TRUE(stored.CarInventory.empty());
  EXPECT_EQ(stored.SessionCount, 1);
  EXPECT_EQ(world.User().GetUserId(), stored.UserId);
}

TEST_F(UserBoot, SecondStartKeepsIdAndDoesNotSaveInInitUser) {
  world.Launch();
  world.Boot();
  const std::string firstId = world.User().GetUserId();
  const int firstFog = world.User().GetFogDensityAbStatus();

  world.Launch();
  // Starting with nothing unsaved is what lets the same check after InitUser prove that loading
  // wrote nothing.
  ASSERT_FALSE(world.Prefs().HasUnsavedChanges());
  int callbacks = 0;
  // The sum is 1 only for exactly one call with true; a single false gives 100 and two true calls
  // give 2.
  world.User().InitUser([&](bool ready) { callbacks += ready ? 1 : 100; });
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(world.Prefs().HasUnsavedChanges());
  EXPECT_EQ(world.User().GetUserId(), firstId);
  EXPECT_EQ(world.User().GetSessionCount(), 1);

  // The first save of this start happens here, and it must carry the A/B status over instead of
  // drawing it again.
  world.User().IncreaseSessionCount();
  EXPECT_EQ(world.StoredUser().SessionCount, 2);
  EXPECT_EQ(world.StoredUser().FogDensityStatus, firstFog);
}

TEST_F(UserBoot, TamperedEntriesGiveANewRecord) {
  struct Case {
    const char* name;
    // Either argument may be altered in place; a null function marks the untouched control case.
    std::function<void(std::string& json, std::string& hash)> tamper;
  };
  const Case cases[] = {
      {"nothing changed", nullptr},
      {"one character of the text",
       [](std::string& json, std::string&) {
         auto at = json.find("\"Gold\":777");
         // The match starts at the quote before Gold, and seven characters further on stands the
         // first digit, so 777 becomes 877. The text keeps its length and stays valid JSON,
         // leaving only the hash to reveal the change.
         json[at + 7] = '8';
       }},
      {"hash in upper case",
       [](std::string&, std::string& hash) {
         // The unsigned char parameter matters, since toupper is undefined for negative values.
         // The case shows that the hash comparison is case-sensitive.
         std::transform(hash.begin(), hash.end(), hash.begin(), [](unsigned char c) { return std::toupper(c); });
       }},
      {"hash of another save", [](std::string&, std::string& hash) { hash = RecordHash(NewRecordText); }},
      {"empty hash", [](std::string&, std::string& hash) { hash.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileTestWorld w;
    const std::string oldId = "100000000000000";
    User old;
    old.UserId = oldId;
    old.Gold = 777;
    old.Level = 9;
    std::string json = platform::Json::ToJson(old);
    // Hashed before tampering, so an edit to either string breaks the pair.
    std::string hash = RecordHash(json);
    if (c.tamper) c.tamper(json, hash);
    w.WriteStored([&](platform::PreferenceStore& s) {
      s.SetString("current_user", json);
      s.SetString("current_user_hash", hash);
    });

    w.Launch();
    w.Boot();
    // The control proves that the planted record loads when left alone; without it the rejections
    // could have some other cause.
    if (!c.tamper) {
      EXPECT_EQ(w.User().GetUserId(), oldId);
      EXPECT_EQ(w.User().GetGold(), 777);
      continue;
    }
    EXPECT_NE(w.User().GetUserId(), oldId);
    EXPECT_TRUE(IsValidUserId(w.User().GetUserId()));
    EXPECT_EQ(w.User().GetGold(), 50);
    EXPECT_EQ(w.User().GetLevel(), 1);
    // The replacement is stored with a hash of its own, so the following start will accept it.
    EXPECT_EQ(w.StoredString("current_user_hash"), RecordHash(w.StoredString("current_user")));
  }
}

TEST_F(UserBoot, UnreadableTextWithMatchingHashGivesANewRecord) {
  // Broken text, an empty text and roots that are not objects, then objects with one unusable
  // member. Those last two have no id either, so they too end with a fresh id, 50 gold and one
  // session.
  const char* texts[] = {"{not json", "", "[1,2,3]", "null", R"({"Gold":"lots"})", R"({"Level":1e40})"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ProfileTestWorld w;
    w.WriteStoredRecord(text);
    w.Launch();
    EXPECT_EQ(w.Boot(), 1);
    EXPECT_TRUE(IsValidUserId(w.User().GetUserId()));
    EXPECT_EQ(w.User().GetGold(), 50);
    EXPECT_EQ(w.StoredUser().SessionCount, 1);
  }
}

TEST_F(UserBoot, RecordMissingMembersTakesNewRecordValues) {
  const std::string text = R"({"UserId":"512345678901234","Gold":70,"SessionCount":3,"Unknown":[1]})";
  world.WriteStoredRecord(text);
  world.Launch();
  world.User().InitUser({});
  // Comparing the raw text shows that neither the missing members nor the unknown one led to a
  // rewrite.
  EXPECT_EQ(world.Prefs().GetString("current_user"), text);  // not saved again
  EXPECT_EQ(world.User().GetUserId(), "512345678901234");
  EXPECT_EQ(world.User().GetGold(), 70);
  EXPECT_EQ(world.User().GetSessionCount(), 3);
  EXPECT_EQ(world.User().GetLevel(), 1);
  // The A/B status is not drawn for a record that already exists, so the default -1 stays.
  EXPECT_EQ(world.User().GetFogDensityAbStatus(), -1);
  EXPECT_TRUE(world.User().GetCarInventory().empty());
}

// A 64 MiB record used to be decoded whole.
TEST_F(UserBoot, ARecordOverTheSizeLimitIsRefused) {
  // 2u << 20 is 2,097,152 characters of nickname. The text is valid and its id well formed, so
  // size is the reason left for refusing it.
  const std::string huge = R"({"UserId":"512345678901234","NickName":")" + std::string(2u << 20, 'n') + R"("})";
  world.WriteStoredRecord(huge);
  world.Launch();
  world.Boot();
  EXPECT_NE(world.User().GetUserId(), "512345678901234");
  bool said = false;
  for (const std::string& line : world.LogLines) said = said || line.find("over the limit") != std::string::npos;
  EXPECT_TRUE(said);
}

// A correctly hashed record with one wrong-typed member used to start a brand-new player.
TEST_F(UserBoot, AWrongTypedMemberTakesItsNewRecordValueAndTheRestIsKept) {
  struct Case {
    const char* record;
    const char* member;
  };
  const Case cases[] = {
      {R"({"UserId":"512345678901234","Gold":"4321","Level":9,"CarInventory":[2,5]})", "Gold"},
      {R"({"UserId":"512345678901234","Gold":4321,"Level":1e40,"CarInventory":[2,5]})", "Level"},
      {R"({"UserId":"512345678901234","Gold":4321,"Level":9,"CarInventory":[2,"x"]})", "CarInventory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    ProfileTestWorld w;
    w.WriteStoredRecord(c.record);
    w.Launch();
    w.Boot();
    EXPECT_EQ(w.User().GetUserId(), "512345678901234") << "the same player";
    const std::string member = c.member;
    // Only the named member falls back: a Gold of "4321" is not converted but becomes 50, while
    // Level and the inventory keep 9 and two cars.
    EXPECT_EQ(w.User().GetGold(), member == "Gold" ? 50 : 4321);
    EXPECT_EQ(w.User().GetLevel(), member == "Level" ? 1 : 9);
    // One bad element discards the whole list: [2,"x"] yields no cars, not the single car 2.
    EXPECT_EQ(w.User().GetCarInventory().size(), member == "CarInventory" ? 0u : 2u);
    bool said = false;
    for (const std::string& line : w.LogLines) said = said || line.find("member '" + member) != std::string::npos;
    EXPECT_TRUE(said) << "the log names the member";
  }
}

TEST_F(UserBoot, EmptyStoredIdGetsANewIdAndKeepsTheRest) {
  world.WriteStoredRecord(R"({"UserId":"","Gold":70,"Level":4})");
  world.Launch();
  world.User().InitUser({});
  EXPECT_TRUE(IsValidUserId(world.User().GetUserId()));
  // The new id must already be in storage after InitUser, or the next start would hand out yet
  // another one.
  User stored = world.StoredUser();
  EXPECT_EQ(stored.UserId, world.User().GetUserId());
  EXPECT_EQ(stored.Gold, 70);
  EXPECT_EQ(stored.Level, 4);
}

TEST_F(UserBoot, UnchangedRecordSavesToTheSameText) {
  world.Launch();
  world.Boot();
  const std::string json = world.StoredString("current_user");
  const std::string hash = world.StoredString("current_user_hash");
  // Two saves in a row show that saving adds nothing of its own, such as a time or a counter, to
  // the text.
  world.User().SaveCurrentUser(true);
  world.User().SaveCurrentUser(true);
  EXPECT_EQ(world.StoredString("current_user"), json);
  EXPECT_EQ(world.StoredString("current_user_hash"), hash);
}

// Seeded with the current millisecond, the gameplay generator gave only 1000 distinct ids.
TEST_F(UserBoot, RandomIdsComeFromTheSecureSourceNotTheSeededGenerator) {
  world.Launch();
  std::set<std::string> ids;
  for (int i = 0; i < 500; ++i) {
    // Resetting the gameplay generator before each id would make its output repeat, so ids drawn
    // from it would collapse to one entry in the set.
    world.Runtime().random().InitState(7);
    std::string id = world.User().GetRandomUserId();
    ASSERT_TRUE(IsValidUserId(id)) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 500u) << "the same seed must not give the same id";
  std::set<char> firstDigits;
  for (const std::string& id : ids) firstDigits.insert(id[0]);
  // With evenly drawn digits the chance that a given one is absent from 500 ids is (8/9)^500,
  // below 1e-25, so the check does not fail by luck.
  EXPECT_EQ(firstDigits.size(), 9u) << "first digits 1 to 9 all occur";
}

}  // namespace
}  // namespace orvane::profiletest
