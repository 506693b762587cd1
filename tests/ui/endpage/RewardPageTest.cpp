#include <gtest/gtest.h>

#include <algorithm>

#include "ui/endpage/EndPageFixture.h"

namespace orvane::test {
namespace {



class RewardPageFlow : public EndPageFixture {
 protected:
  void ReachRewardPage(int level) {
    Open(true, level, 100);
    h.Seconds(3.1);
    ASSERT_TRUE(Reward().IsOpen());
  }
};

TEST_F(RewardPageFlow, DecliningLeavesTheCarForFiveLevelsLater) {
  int opened = 0;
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

TEST_F(RewardPageFlow, AVideoClosedWithoutItsRewardGivesNoCar) {
  HoldVideos();
  ReachRewardPage(5);
  const int carId = Reward().CarId();
  const int selected = Users().GetSelectedCarId();
  Reward().OnRewardedVideoClicked();
  FinishVideo(false);
  Ads().TriggerOnRewardedAdRewarded();
  EXPECT_FALSE(Reward().IsOpen());
  const auto& inventory = Users().GetCarInventory();
  EXPECT_EQ(std::count(inventory.begin(), inventory.end(), carId), 0);
  EXPECT_EQ(Users().GetSelectedCarId(), selected);
}

}  // namespace
}  // namespace orvane::test
