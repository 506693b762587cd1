/*
 * Drives the car offer that follows some levels and checks who ends up with the car.
 * ReachRewardPage opens the offer, the test notes the offered id and then declines, watches a
 * video, finds none ready or breaks it off. The outcome is read by counting that id in the
 * player's inventory, 0 without a reward and 1 with it, so a car handed out twice would fail as
 * well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/endpage/EndPageFixture.h"

namespace orvane::test {
namespace {



class RewardPageFlow : public EndPageFixture {
 protected:
  // The 3.1 s wait has to outlast the delay before the page opens. A failed ASSERT returns only
  // from this helper, so the calling test still runs on.
  void ReachRewardPage(int level) {
    Open(true, level, 100);
    h.Seconds(3.1);
    ASSERT_TRUE(Reward().IsOpen());
  }
};

TEST_F(RewardPageFlow, DecliningLeavesTheCarForFiveLevelsLater) {
  int opened = 0;
  // The event belongs to the class and outlives this test, while the callback writes to a local
  // counter, so the token has to be removed before the function ends.
  auto token = RewardPage::RewardPageOpened.Add([&] { ++opened; });
  ReachRewardPage(5);
  const int carId = Reward().CarId();
  ASSERT_GT(carId, 0);
  h.Seconds(3.8);
  ASSERT_TRUE(h.Click(EndPageBuilder::RewardNoThanksButtonPath));
  EXPECT_FALSE(Reward().IsOpen());
  EXPECT_FALSE(Shown(h.Find(EndPageBuilder::RewardScenePath)));
  const auto& inventory = Users().GetCarInventory();
  EXPECT_EQ(std::count(inventory.begin(), inventory.end(), carId), 0);
  h.Seconds(3.6);
  ASSERT_TRUE(h.Click(EndPageBuilder::NoThanksButtonPath));

  // The refusal at level 5 must leave the car on offer, so level 10 has to bring the same id and
  // raise the open count to 2.
  ReachRewardPage(10);
  EXPECT_EQ(Reward().CarId(), carId) << "offered again";
  EXPECT_EQ(opened, 2);
  RewardPage::RewardPageOpened.Remove(token);
}

TEST_F(RewardPageFlow, WatchingGivesTheCarAndSelectsIt) {
  HoldVideos();
  ReachRewardPage(5);
  const int carId = Reward().CarId();
  h.Seconds(1.8);
  ASSERT_TRUE(h.Click(EndPageBuilder::RewardClaimButtonPath));
  EXPECT_EQ(h.Ads().CallCount("ShowRewarded"), 1);
  // Calling the handler directly while the first video is still held skips the button, so the page
  // itself must refuse the second request.
  Reward().OnRewardedVideoClicked();
  EXPECT_EQ(h.Ads().CallCount("ShowRewarded"), 1) << "one video per opening";
  FinishVideo(true);
  EXPECT_FALSE(Reward().IsOpen());
  const auto& inventory = Users().GetCarInventory();
  EXPECT_EQ(std::count(inventory.begin(), inventory.end(), carId), 1);
  EXPECT_EQ(Users().GetSelectedCarId(), carId);
  EXPECT_TRUE(Shown(Page().Page)) << "back on the end page";
  EXPECT_TRUE(Shown(Flow().GameplayContainer));
}

// With no video ready, GET IT says so and keeps the page's one request for a video that loads
// later; no car comes without one.
TEST_F(RewardPageFlow, GetItWithNoVideoReadySaysSoAndWorksOnceOneLoads) {
  // Use up the loaded video; no new one comes for now.
  h.Ads().SetRewardedFill(false);
  Ads().ShowRewardedVideo();
  h.Frames(5);
  ASSERT_FALSE(Ads().IsRewardedVideoLoaded());
  ReachRewardPage(5);
  const int carId = Reward().CarId();
  h.Seconds(1.8);  // the claim control has grown in
  // Using up the loaded video above may already have counted as a show, so later checks compare
  // with this baseline instead of with 0 and 1.
  const int shows = h.Ads().CallCount("ShowRewarded");
  ASSERT_TRUE(h.Click(EndPageBuilder::RewardClaimButtonPath));
  EXPECT_EQ(h.Ads().CallCount("ShowRewarded"), shows);
  EXPECT_TRUE(Shown(Reward().NoVideoText));
  EXPECT_TRUE(Reward().IsOpen());
  h.Seconds(RewardPage::NoVideoNoticeSeconds + 0.1);
  EXPECT_FALSE(Shown(Reward().NoVideoText)) << "the notice goes away by itself";

  h.Ads().SetRewardedFill(true);
  ASSERT_TRUE(h.RunUntil([] { return Ads().IsRewardedVideoLoaded(); }, 60.0));
  ASSERT_TRUE(h.Click(EndPageBuilder::RewardClaimButtonPath));
  EXPECT_EQ(h.Ads().CallCount("ShowRewarded"), shows + 1);
  ASSERT_TRUE(h.RunUntil([&] { return !Reward().IsOpen(); }, 30.0));
  const auto& inventory = Users().GetCarInventory();
  EXPECT_EQ(std::count(inventory.begin(), inventory.end(), carId), 1);
}

TEST_F(RewardPageFlow, AVideoClosedWithoutItsRewardGivesNoCar) {
  HoldVideos();
  ReachRewardPage(5);
  const int carId = Reward().CarId();
  const int selected = Users().GetSelectedCarId();
  Reward().OnRewardedVideoClicked();
  FinishVideo(false);
  // A reward signal that arrives after the video was closed unrewarded must not hand over the car
  // or change the selected one.
  Ads().TriggerOnRewardedAdRewarded();
  EXPECT_FALSE(Reward().IsOpen());
  const auto& inventory = Users().GetCarInventory();
  EXPECT_EQ(std::count(inventory.begin(), inventory.end(), carId), 0);
  EXPECT_EQ(Users().GetSelectedCarId(), selected);
}

}  // namespace
}  // namespace orvane::test
