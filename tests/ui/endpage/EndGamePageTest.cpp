/*
 * Checks the end-of-level page: its reward rules as plain functions, then the page itself inside
 * the booted gameplay scene. Most page tests call Open with a result, level and starting gold,
 * advance the harness clock past the bar and the offers, and then read labels, visibility and the
 * player record. Gold and level change in the record as the page opens, while the labels catch up
 * later, so both are checked. Tests that need to decide how a video ends call HoldVideos first and
 * report the outcome themselves. The last test reaches the page by playing a race instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiQuery.h"
#include "support/fakes/FakeAdMediation.h"
#include "ui/endpage/EndPageFixture.h"

namespace orvane::test {
namespace {

using platform::Vector2;

TEST(EndGamePageRules, BaseRewardAndRewardTarget) {
  // The expected values here and below fit 40 plus 10 for each pick and flip: 40 + 70 + 30 = 140.
  EXPECT_EQ(EndGamePage::BaseReward(0, 0), 40);
  EXPECT_EQ(EndGamePage::BaseReward(7, 3), 140);
  struct Case {
    int level;
    float target;
  };
  // The target repeats every five levels, and a multiple of five gives a full bar rather than an
  // empty one: 123 leaves 3 after division by 5, so 3/5 = 0.6.
  for (Case c : {Case{1, 0.2f}, Case{4, 0.8f}, Case{5, 1.0f}, Case{7, 0.4f}, Case{10, 1.0f}, Case{123, 0.6f}}) {
    EXPECT_FLOAT_EQ(EndGamePage::RewardTarget(c.level), c.target) << "level " << c.level;
  }
}

TEST(EndGamePageRules, SliderMultiplierRunsFromFiveAtTheCentreToTwoAtTheEnds) {
  struct Case {
    float x;
    float multiplier;
  };
  // The values follow 5 - |x| / 26: at 13 that is 4.5, at -78 it is 2. Both signs appear because
  // the two sides must pay alike.
  for (Case c : {Case{0, 5.0f}, Case{13, 4.5f}, Case{-26, 4.0f}, Case{52, 3.0f}, Case{-78, 2.0f}}) {
    EXPECT_FLOAT_EQ(RewardedSliderUI::GetFloatMultiplier(c.x), c.multiplier) << "x " << c.x;
  }
}

using EndGamePageTest = EndPageFixture;

TEST_F(EndGamePageTest, AnEmptyRunEarnsFortyAndOffersFourTimesThat) {
  Open(true, 3, 500);
  EXPECT_TRUE(Page().IsOpen());
  EXPECT_EQ(TextOf(Page().RewardedGoldText), "+160");
  EXPECT_EQ(TextOf(Page().DeltaGoldText), "+40");
  EXPECT_EQ(TextOf(Page().GoldText), "500") << "the gold at opening";
  EXPECT_EQ(TextOf(Page().LevelText), "LEVEL COMPLETED!");
  // The record is paid at opening, 500 + 40, while the label above still shows 500.
  EXPECT_EQ(Users().GetGold(), 540);
  EXPECT_EQ(Users().GetLevel(), 4);
}

TEST_F(EndGamePageTest, InterstitialOnlyAfterACompletedLevelOtherThanTheFirst) {
  struct Case {
    bool passed;
    int level;
    bool interstitial;
  };
  for (Case c : {Case{true, 1, false}, Case{false, 2, false}, Case{false, 6, false}, Case{true, 2, true}}) {
    SCOPED_TRACE(::testing::Message() << "passed " << c.passed << " level " << c.level);
    // Without a loaded ad, the cases that expect no interstitial would pass for the wrong reason.
    ASSERT_TRUE(h.RunUntil([] { return Ads().IsInterstitialLoaded(); }, 60.0));
    // The call count runs on across the cases, so each one compares against its own start.
    const int before = h.Ads().CallCount("ShowInterstitial");
    Open(c.passed, c.level, 100);
    EXPECT_EQ(h.Ads().CallCount("ShowInterstitial") - before, c.interstitial ? 1 : 0);
    ASSERT_TRUE(h.RunUntil([&] { return Page().IsOpen(); }, 2.0)) << "the page opens, after the ad if any";
    Page().ClosePopup();
  }
  EXPECT_EQ(closedCount, 4);
}

TEST_F(EndGamePageTest, TheRewardBarFillsTowardTheNextCar) {
  struct Case {
    int level;
    const char* from;
    const char* to;
    bool rewardPage;
  };
  // The bar starts where the previous level left it and gains a fifth: level 7 goes from 1/5 to
  // 2/5. Level 5 fills it, which also opens the reward page.
  for (Case c : {Case{7, "20%", "40%", false}, Case{5, "80%", "100%", true}}) {
    SCOPED_TRACE(c.level);
    Open(true, c.level, 100);
    EXPECT_TRUE(Shown(Page().RewardContainer));
    EXPECT_EQ(TextOf(Page().RewardPercentageText), c.from);
    h.Seconds(1.4);
    EXPECT_EQ(TextOf(Page().RewardPercentageText), c.from) << "waits 1.5 s before filling";
    // Now 3.1 s after opening, when the 1.5 s wait and the fill are both over.
    h.Seconds(1.7);
    EXPECT_EQ(TextOf(Page().RewardPercentageText), c.to);
    EXPECT_EQ(Reward().IsOpen(), c.rewardPage);
    if (c.rewardPage) {
      const int carId = Garage().GetRewardCarId();
      EXPECT_EQ(Reward().CarId(), carId);
      EXPECT_TRUE(Shown(Reward().CarModels.at(carId)));
      EXPECT_FALSE(Shown(Flow().GameplayContainer)) << "the race scene is hidden behind the reward scene";
      EXPECT_FALSE(Shown(Page().Page));
      // The reward page must be closed before the checks below, since the end page stays hidden
      // behind it and its buttons would not count as shown.
      Reward().OnCloseRewardClicked();
      EXPECT_TRUE(Shown(Flow().GameplayContainer));
      EXPECT_TRUE(Shown(Page().Page));
    }
    h.Seconds(3.0);
    ASSERT_TRUE(Shown(Page().NoThanksButton)) << "the multiplier offer follows";
    EXPECT_EQ(TextOf(Page().NoThanksText), "NO THANKS");
    ASSERT_TRUE(h.Click(EndPageBuilder::NoThanksButtonPath));
    EXPECT_FALSE(Page().IsOpen());
  }
  EXPECT_EQ(closedCount, 2);
}

TEST_F(EndGamePageTest, AClaimAtTheCentreReplacesTheBaseReward) {
  HoldVideos();
  Open(true, 3, 1000, 7, 3);
  ASSERT_EQ(Page().RewardGold(), 140);
  EXPECT_EQ(Users().GetGold(), 1140);
  // The first term covers the bar's wait and fill, the second the time until the multiplier offer
  // appears.
  h.Seconds(3.2 + 1.5);
  ASSERT_TRUE(Shown(Page().MultipleRewardButton));
  // Only the start of the text is compared, because the amount depends on where the needle is.
  EXPECT_EQ(TextOf(Page().RewardedSliderUI->RewardGoldText).rfind("CLAIM +", 0), 0u);

  // At the centre the multiplier is 5, so the claim is 140 * 5 = 700. The click follows with no
  // frame between, so the needle cannot move away.
  Page().RewardedSliderUI->SliderTransform->SetAnchoredPosition(Vector2(0, 0));
  Page().RewardedSliderUI->OnRewardedButtonClicked();
  EXPECT_EQ(Page().RewardedGold(), 700);
  EXPECT_EQ(h.Ads().CallCount("ShowRewarded"), 1);
  FinishVideo(true);
  // The 140 paid at opening counts toward the claim: 1140 becomes 1700, a gain of 560.
  EXPECT_EQ(Users().GetGold(), 1700) << "1000 + 700, not 1840";
  EXPECT_EQ(TextOf(Page().DeltaGoldText), "700");
  EXPECT_EQ(TextOf(Page().NoThanksText), "CONTINUE");
  EXPECT_FALSE(Shown(Page().MultipleRewardButton));
  h.Seconds(3.1);
  EXPECT_EQ(TextOf(Page().GoldText), "1700") << "the label counted up from the gold at opening";

  // Called directly because the button is already hidden; the page itself has to ignore the second
  // request.
  Page().OnRewardedButtonClicked();
  EXPECT_EQ(h.Ads().CallCount("ShowRewarded"), 1) << "one video per page";
  ASSERT_TRUE(h.Click(EndPageBuilder::NoThanksButtonPath));
  EXPECT_EQ(closedCount, 1);
  EXPECT_EQ(Users().GetGold(), 1700);
}

// The strip is judged as drawn: whichever band lies under the needle must name the multiplier the
// claim pays there, across the needle's whole path.
TEST_F(EndGamePageTest, TheNeedleSitsOnTheBandItPays) {
  Open(true, 3, 1000, 3, 0);
  h.Seconds(3.2 + 1.5);
  ASSERT_TRUE(Shown(Page().MultipleRewardButton));
  RewardedSliderUI& slider = *Page().RewardedSliderUI;
  // The needle must stay where the loop puts it. The scale is set to 1 because the distances below
  // are measured in world units.
  slider.Stop();
  slider.transform().SetLocalScale(platform::Vector3(1.0f));
  platform::GameObject* track = h.Find("EndPageCanvas/Page/RewardedSlider/Track");
  ASSERT_NE(track, nullptr);
  const float maxX = slider.MaxX();
  for (float x : {-maxX, -70.0f, -52.0f, -41.0f, -15.0f, 0.0f, 11.0f, 26.0f, 37.0f, 63.0f, 70.0f, maxX}) {
    SCOPED_TRACE(::testing::Message() << "needle at " << x);
    slider.SliderTransform->SetAnchoredPosition(Vector2(x, 0));
    const float needleX = slider.SliderTransform->worldCenter().x;
    // The nearest band: the gaps between bands are a pixel or two wide.
    std::string under;
    // Also the cutoff: with no band closer than 2 units, the name stays empty and the assertion
    // after the loop fails.
    float nearest = 2.0f;
    for (const auto& band : track->children()) {
      if (band->name().rfind("Band", 0) != 0) continue;
      const platform::Rect r = platform::RectTransform::Of(*band).worldRect();
      // Zero when the needle is inside the band, otherwise the gap to its nearer edge. For a band
      // from 10 to 30, a needle at 20 gives 0 and one at 9 gives 1.
      const float distance = std::max({r.xMin() - needleX, 0.0f, needleX - r.xMax()});
      if (distance < nearest) {
        nearest = distance;
        under = TextOf(band->children().at(0)->GetComponent<platform::Text>());
      }
    }
    const float paid = static_cast<float>(slider.OfferedGold()) / static_cast<float>(slider.Gold());
    ASSERT_FALSE(under.empty()) << "the needle's path stays on the strip";
    EXPECT_EQ(under, "x" + std::to_string(RewardedSliderUI::BandMultiplier(x)));
    // The claim pays a sliding multiplier while a band shows a whole number, so they may differ by
    // up to half a step: at x = 11 the payout is 5 - 11/26 = 4.58 on an x5 band. The extra 0.02
    // allows for gold being a whole number.
    EXPECT_NEAR(paid, std::stof(under.substr(1)), 0.5f + 0.02f) << "pays " << slider.OfferedGold();
  }
}

TEST_F(EndGamePageTest, ARewardReportedAfterTheCloseOrAfterLeavingPaysNothing) {
  HoldVideos();
  Open(true, 3, 1000, 7, 3);
  h.Seconds(3.2 + 1.5);
  Page().RewardedSliderUI->OnRewardedButtonClicked();
  // The close comes before the reward here, the reverse of FinishVideo, so the page has already
  // settled on an unwatched video when the reward arrives.
  Ads().TriggerOnRewardedAdClosed();
  Ads().TriggerOnRewardedAdRewarded();
  EXPECT_FALSE(Page().IsVideoWatched());
  EXPECT_EQ(Users().GetGold(), 1140) << "the base reward stays";
  EXPECT_FALSE(Shown(Page().MultipleRewardButton));
  h.Seconds(2.0);
  EXPECT_EQ(TextOf(Page().NoThanksText), "NO THANKS");
  Page().ClosePopup();
  // The page is closed by now, so a late report must not reach the player's gold either.
  Ads().TriggerOnRewardedAdRewarded();
  EXPECT_EQ(Users().GetGold(), 1140);
}

TEST_F(EndGamePageTest, AFailedLevelOffersASkipThatRaisesTheLevelWhenWatched) {
  HoldVideos();
  Open(false, 4, 300, 5, 2);
  EXPECT_EQ(TextOf(Page().LevelText), "LEVEL FAILED!");
  EXPECT_EQ(Users().GetGold(), 300) << "a failed level never pays";
  EXPECT_EQ(Users().GetLevel(), 4);
  EXPECT_FALSE(Shown(Page().GoldParent));
  EXPECT_FALSE(Shown(Page().RewardContainer));
  ASSERT_TRUE(Shown(Page().SkipLevelButton));
  EXPECT_TRUE(Shown(Page().CounterParent));
  // Still inside the countdown, which is over by 5.4 s in the next test; the skip has to be
  // clicked before then.
  h.Seconds(1.5);
  EXPECT_EQ(TextOf(Page().CounterText), "4");
  ASSERT_TRUE(h.Click(EndPageBuilder::SkipLevelButtonPath));
  EXPECT_EQ(h.Ads().CallCount("ShowRewarded"), 1);
  FinishVideo(true);
  EXPECT_EQ(Users().GetLevel(), 5);
  EXPECT_EQ(Users().GetGold(), 300);
  EXPECT_FALSE(Page().IsOpen());
  EXPECT_EQ(closedCount, 1);
}

TEST_F(EndGamePageTest, TheSkipCountdownRunsOutAndAnUnwatchedSkipReplaysTheLevel) {
  HoldVideos();
  Open(false, 4, 300);
  EXPECT_FALSE(Shown(Page().RetryHint)) << "not while the skip is offered";
  h.Seconds(5.4);
  EXPECT_FALSE(Shown(Page().CounterParent));
  EXPECT_FALSE(Shown(Page().SkipLevelButton));
  ASSERT_TRUE(Shown(Page().NoThanksButton));
  // The page does not end as a lone "NO THANKS": it offers the level again.
  EXPECT_EQ(TextOf(Page().NoThanksText), "TRY AGAIN");
  EXPECT_TRUE(Shown(Page().RetryHint));

  // Opened again over the first page, so the expired skip offer has to start afresh.
  Open(false, 4, 300);
  ASSERT_TRUE(h.Click(EndPageBuilder::SkipLevelButtonPath));
  // Reports only the close, without a reward, so the level must stay at 4.
  FinishVideo(false);
  EXPECT_TRUE(Page().IsOpen());
  EXPECT_EQ(Users().GetLevel(), 4);
  EXPECT_FALSE(Shown(Page().SkipLevelButton));
}

TEST_F(EndGamePageTest, WithoutAVideoThePageOffersOnlyContinue) {
  // Use up the loaded video; no new one comes.
  h.Ads().SetRewardedFill(false);
  Ads().ShowRewardedVideo();
  h.Frames(5);
  ASSERT_FALSE(Ads().IsRewardedVideoLoaded());
  Open(false, 4, 300);
  EXPECT_FALSE(Shown(Page().SkipLevelButton));
  EXPECT_TRUE(Shown(Page().NoThanksButton));
  EXPECT_EQ(TextOf(Page().NoThanksText), "CONTINUE");
  EXPECT_TRUE(Shown(Page().RetryHint));
  Page().ClosePopup();

  Open(true, 7, 300, 1, 0);
  // With no video to offer, Continue is there as soon as the bar has filled, and the coins are in
  // flight at the same moment.
  h.Seconds(3.1);
  EXPECT_TRUE(Shown(Page().NoThanksButton));
  EXPECT_EQ(TextOf(Page().NoThanksText), "CONTINUE");
  EXPECT_FALSE(Shown(Page().MultipleRewardButton));
  ASSERT_NE(Page().CollectCoinUI, nullptr);
  EXPECT_TRUE(Page().CollectCoinUI->IsFlying());
}

TEST_F(EndGamePageTest, OwningEveryCarHidesTheBarAndPaysOnce) {
  HoldVideos();
  OwnAllCars();
  // Level 5 would fill the bar and open the reward page if a car were left to win, so it is the
  // level that shows the difference.
  Open(true, 5, 200, 2, 0);
  EXPECT_FALSE(Shown(Page().RewardContainer));
  EXPECT_TRUE(Shown(Page().GoldParent));
  EXPECT_EQ(TextOf(Page().DeltaGoldText), "+60");
  EXPECT_EQ(Users().GetGold(), 260);
  // Shorter than the 4.7 s used elsewhere, as there is no bar to wait for.
  h.Seconds(2.9);
  EXPECT_TRUE(Shown(Page().MultipleRewardButton));
  EXPECT_FALSE(Reward().IsOpen());
  Page().RewardedSliderUI->OnRewardedButtonClicked();
  FinishVideo(false);
  h.Seconds(2.0);
  EXPECT_EQ(Users().GetGold(), 260);
  ASSERT_TRUE(h.Click(EndPageBuilder::NoThanksButtonPath));
  // Checked at opening, after the unrewarded video and after leaving: 200 + 60 must be paid once,
  // whichever way the page ends.
  EXPECT_EQ(Users().GetGold(), 260);
  EXPECT_EQ(closedCount, 1);
}

}  // namespace
}  // namespace orvane::test

namespace orvane::test {
namespace {

TEST_F(EndGamePageTest, TheRaceFlowHandsOverAndGetsControlBackThroughNoThanks) {
  ASSERT_TRUE(h.Click("MenuCanvas/TapToPlay/TapToPlayButton"));
  ASSERT_TRUE(Flow().IsLevelStarted());
  h.Touch(true);
  // The touch is held until the page opens, and the limit leaves time for a whole race.
  ASSERT_TRUE(h.RunUntil([&] { return Page().IsOpen(); }, 25.0));
  h.Touch(false);
  // Leaves the way a player does, once the control has faded in.
  ASSERT_TRUE(h.RunUntil(
      [&] { return Shown(Page().NoThanksButton) && platform::UiQuery(h.runtime()).CanTap(*Page().NoThanksButton); },
      8.0));
  // The click waits until the button can be tapped, since a button that is shown may still be
  // fading in.
  ASSERT_TRUE(h.Click(EndPageBuilder::NoThanksButtonPath));
  EXPECT_FALSE(Page().IsOpen());
  EXPECT_FALSE(Flow().IsLevelStarted());
  EXPECT_FALSE(Shown(Page().Page));
}

}  // namespace
}  // namespace orvane::test
