/*
 * Checks the store's offer of gold for a rewarded video, first as bare rules and then on the page.
 * StoreVideoGold takes the time as an argument, so its daily limit, cooldown and stored entry are
 * tested with plain numbers and no game running. The StorePage tests boot the menu, replace the
 * page's clock with a variable and play videos through the fake ad service. Game frames do not
 * move that clock, so waits and day changes happen only when a test alters the variable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/core/Format.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdvertisementController.h"
#include "support/fakes/FakeAdMediation.h"
#include "ui/menus/MenuFixture.h"
#include "ui/menus/StorePageUI.h"
#include "ui/menus/StoreVideoGold.h"
#include "ui/menus/TopBarUI.h"

namespace orvane::test {
namespace {

// Local noon of a day, so a few hours either way stay on that day in any time zone.
std::int64_t LocalNoon(int year, int month, int day) {
  std::tm t{};
  // The tm structure counts years from 1900 and months from 0, so 14 March 2026 becomes 126, 2 and
  // 14.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  // A negative value leaves it to mktime to work out whether daylight saving applies on that date.
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

TEST(StoreVideoGold, ALimitADayAndAWaitBetweenVideos) {
  // The rules are the amount, the daily limit and the cooldown in seconds: 100 gold, 3 videos, 300
  // s apart.
  StoreVideoGold offer(StoreVideoGold::Rules{100, 3, 300});
  const std::int64_t noon = LocalNoon(2026, 3, 14);
  EXPECT_TRUE(offer.CanWatch(noon));
  EXPECT_EQ(offer.LeftToday(noon), 3);
  offer.RecordWatched(noon);
  EXPECT_EQ(offer.LeftToday(noon), 2);
  EXPECT_EQ(offer.SecondsUntilNext(noon + 1), 299);
  EXPECT_FALSE(offer.CanWatch(noon + 299));
  EXPECT_TRUE(offer.CanWatch(noon + 300));
  offer.RecordWatched(noon + 400);
  offer.RecordWatched(noon + 800);
  // The last video was at noon + 800, so by noon + 2000 the 300 s wait is long over and only the
  // used-up limit can still block.
  EXPECT_EQ(offer.LeftToday(noon + 2000), 0);
  EXPECT_FALSE(offer.CanWatch(noon + 2000)) << "the limit holds for the rest of the day";
  EXPECT_TRUE(offer.CanWatch(LocalNoon(2026, 3, 15))) << "a new day, a new count";
  EXPECT_EQ(offer.LeftToday(LocalNoon(2026, 3, 15)), 3);
  // Counted plainly from the last video at noon + 800, the wait would be 87200 + 300 = 87500 s;
  // the cap brings it down to 300.
  EXPECT_EQ(offer.SecondsUntilNext(noon - 86400), 300) << "a clock set back waits one cooldown at most";
}

TEST(StoreVideoGold, TheEntryReadsBackAndBadTextCountsAsNothingWatched) {
  const std::int64_t noon = LocalNoon(2026, 3, 14);
  StoreVideoGold offer(StoreVideoGold::Rules{100, 5, 60});
  offer.RecordWatched(noon);
  offer.RecordWatched(noon + 100);
  platform::PreferenceStore prefs = platform::PreferenceStore::InMemory();
  offer.Store(prefs);
  StoreVideoGold again(offer.rules());
  again.Load(prefs);
  EXPECT_EQ(again.WatchedToday(noon + 200), 2);
  // The second video at noon + 100 with a 60 s cooldown frees the next one at noon + 160, which is
  // 30 s away.
  EXPECT_EQ(again.SecondsUntilNext(noon + 130), 30);
  // Besides empty text and a plain word, the entries have a field too few, a field too many or a
  // negative number. Each must read as a day with nothing watched, so a damaged entry cannot lock
  // the player out.
  for (const char* text : {"", "garbage", "20260314 2", "20260314 2 5 extra", "20260314 -1 5"}) {
    prefs.SetString(StoreVideoGold::PreferenceKey, text);
    StoreVideoGold read(offer.rules());
    read.Load(prefs);
    EXPECT_EQ(read.WatchedToday(noon), 0) << "'" << text << "'";
    EXPECT_TRUE(read.CanWatch(noon)) << "'" << text << "'";
  }
}

TEST(StoreVideoGold, RulesComeFromTheSettingsAndNonsenseFallsBack) {
  platform::Settings settings;
  // Values count whether written as text or as numbers. A cooldown of 0 is valid and means no
  // wait, while a daily limit of 0 below is refused and replaced by the default.
  ASSERT_TRUE(settings.LoadText(R"({"StoreVideoGold": "250", "StoreVideoDailyLimit": 2,
                                    "StoreVideoCooldownSeconds": "0"})"));
  StoreVideoGold::Rules rules = StoreVideoGold::ReadRules(&settings);
  EXPECT_EQ(rules.amount, 250);
  EXPECT_EQ(rules.dailyLimit, 2);
  EXPECT_EQ(rules.cooldownSeconds, 0);
  ASSERT_TRUE(settings.LoadText(R"({"StoreVideoGold": "-5", "StoreVideoDailyLimit": "0",
                                    "StoreVideoCooldownSeconds": "soon"})"));
  rules = StoreVideoGold::ReadRules(&settings);
  EXPECT_EQ(rules.amount, StoreVideoGold::DefaultAmount);
  EXPECT_EQ(rules.dailyLimit, StoreVideoGold::DefaultDailyLimit);
  EXPECT_EQ(rules.cooldownSeconds, StoreVideoGold::DefaultCooldownSeconds);
}

class StorePage : public MenuFixture {
 protected:
  void SetUp() override {
    BootMenu();
    // The page exists only after BootMenu, so the clock is swapped here. The callback reads the
    // member on each call, so changing it later moves the page's time.
    Store().Clock = [this] { return now; };
    ASSERT_TRUE(h.RunUntil([] { return Ads().IsRewardedVideoLoaded(); }, 10.0));
    GoTo(MainMenuBuilder::StoreTabPath);
  }
  static AdvertisementController& Ads() { return *ControllerManager::Instance->AdvertisementController; }
  StorePageUI& Store() { return *h.runtime().FindObjectOfType<StorePageUI>(); }
  std::string Left() { return Store().LeftText->text(); }
  std::string Status() { return Store().StatusText->text(); }
  void WaitForVideo() {
    ASSERT_TRUE(h.RunUntil([] { return Ads().IsRewardedVideoLoaded(); }, 30.0));
  }

  std::int64_t now = LocalNoon(2026, 3, 14);
};

// The page's offer pays through a real rewarded video, counts on the top bar, and says what is
// left today and when the next video is ready.
TEST_F(StorePage, AWatchedVideoPaysTheGoldAndStartsTheWait) {
  const StoreVideoGold::Rules& rules = Store().Offer().rules();
  EXPECT_EQ(Store().AmountText->text(), "+" + std::to_string(rules.amount));
  EXPECT_EQ(Left(), std::to_string(rules.dailyLimit) + " OF " + std::to_string(rules.dailyLimit) + " LEFT TODAY");
  EXPECT_EQ(Status(), "A VIDEO IS READY");
  const int gold = Users().GetGold();
  const int shows = h.Ads().CallCount("ShowRewarded");

  ASSERT_TRUE(Click(MainMenuBuilder::StoreWatchVideoPath));
  EXPECT_EQ(h.Ads().CallCount("ShowRewarded"), shows + 1);
  ASSERT_TRUE(h.RunUntil([&] { return !Store().IsWatching(); }, 30.0));
  EXPECT_EQ(Users().GetGold(), gold + rules.amount);
  TopBarUI& bar = *Store().TopBar;
  // The gold is already in the player record here, while the label is held back for the coin
  // animation and shows the full sum only after 1.5 s.
  EXPECT_TRUE(bar.IsGoldFrozen()) << "the label counts up with the coins";
  h.Seconds(1.5);
  EXPECT_EQ(bar.GoldText->text(), platform::Format::FormatN0(gold + rules.amount));

  EXPECT_EQ(Left(), std::to_string(rules.dailyLimit - 1) + " OF " + std::to_string(rules.dailyLimit) + " LEFT TODAY");
  // The full 5:00 still shows although 1.5 s of frames have run, because the page's clock has not
  // moved.
  EXPECT_EQ(Status(), "NEXT VIDEO IN 5:00");
  EXPECT_FALSE(Store().WatchButton->interactable());
  EXPECT_FALSE(Click(MainMenuBuilder::StoreWatchVideoPath)) << "no second video during the wait";
  now += 299;
  h.Frames(1);
  EXPECT_EQ(Status(), "NEXT VIDEO IN 0:01");
  now += 1;
  // The button needs both the end of the cooldown and a loaded video, so ending the wait alone is
  // not enough.
  WaitForVideo();
  h.Frames(1);
  EXPECT_TRUE(Store().WatchButton->interactable());

  // The count has its own entry: a restart does not reset the day.
  StoreVideoGold stored(rules);
  stored.Load(h.Prefs());
  EXPECT_EQ(stored.WatchedToday(now), 1);
}

TEST_F(StorePage, TheDailyLimitEndsTheOfferUntilTomorrowAndAnUnfinishedVideoPaysNothing) {
  const StoreVideoGold::Rules& rules = Store().Offer().rules();
  const int gold = Users().GetGold();
  for (int i = 0; i < rules.dailyLimit; ++i) {
    WaitForVideo();
    h.Frames(1);
    ASSERT_TRUE(Click(MainMenuBuilder::StoreWatchVideoPath)) << "video " << i + 1;
    ASSERT_TRUE(h.RunUntil([&] { return !Store().IsWatching(); }, 30.0));
    // Stepping the clock by exactly one cooldown makes the next video available. The steps start
    // at noon and must stay within the same day, or the count would begin again.
    now += rules.cooldownSeconds;
  }
  EXPECT_EQ(Users().GetGold(), gold + rules.dailyLimit * rules.amount);
  WaitForVideo();
  h.Frames(1);
  EXPECT_EQ(Left(), "0 OF " + std::to_string(rules.dailyLimit) + " LEFT TODAY");
  EXPECT_EQ(Status(), "THAT'S ALL FOR TODAY - BACK TOMORROW");
  EXPECT_FALSE(Click(MainMenuBuilder::StoreWatchVideoPath));

  now = LocalNoon(2026, 3, 15);
  h.Frames(1);
  EXPECT_TRUE(Store().WatchButton->interactable());
  // The fake now closes videos without a reward. Such a video must pay nothing and also leave the
  // new day's count untouched.
  h.Ads().SetGrantReward(false);
  ASSERT_TRUE(Click(MainMenuBuilder::StoreWatchVideoPath));
  ASSERT_TRUE(h.RunUntil([&] { return !Store().IsWatching(); }, 30.0));
  EXPECT_EQ(Users().GetGold(), gold + rules.dailyLimit * rules.amount) << "closed early: no gold";
  EXPECT_EQ(Left(), std::to_string(rules.dailyLimit) + " OF " + std::to_string(rules.dailyLimit) + " LEFT TODAY");
}

TEST_F(StorePage, WithNoVideoLoadedThePageSaysItIsLoading) {
  // Refilling is turned off before the loaded video is used up, so no replacement can arrive and
  // the page has to show its loading text.
  h.Ads().SetRewardedFill(false);
  Ads().ShowRewardedVideo();
  h.Frames(5);
  ASSERT_FALSE(Ads().IsRewardedVideoLoaded());
  EXPECT_EQ(Status(), "LOADING A VIDEO...");
  EXPECT_FALSE(Store().WatchButton->interactable());
}

}  // namespace
}  // namespace orvane::test
