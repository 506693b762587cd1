/*
 * Plays the coin animation on the real end page and checks label, vibrations and coin positions at
 * points along its timeline.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "ui/endpage/EndPageFixture.h"

namespace orvane::test {
namespace {

using CollectCoinUITest = EndPageFixture;

TEST_F(CollectCoinUITest, CountsTheLabelUpAfterTheBurstWhileThePhoneBuzzesSixTimes) {
  CollectCoinUI& coins = *Page().CollectCoinUI;
  ASSERT_FALSE(Shown(coins.CollectCoinContainer));
  // Starts from 1000 and adds 140, so the label must end at 1140.
  coins.CollectCoin(1000, 140);
  EXPECT_TRUE(Shown(coins.CollectCoinContainer));
  h.Seconds(1.95);
  EXPECT_EQ(TextOf(coins.GoldText), "1000");
  EXPECT_EQ(coins.VibrationsTriggered(), 0);
  h.Seconds(0.55);
  const int midway = coins.ShownGold();
  EXPECT_GT(midway, 1000);
  // At 2.5 s the count is under way. Strict limits and a range of vibrations avoid tying the test
  // to exact frames.
  EXPECT_LT(midway, 1140);
  EXPECT_GE(coins.VibrationsTriggered(), 2);
  EXPECT_LE(coins.VibrationsTriggered(), 4);
  h.Seconds(0.6);
  EXPECT_EQ(TextOf(coins.GoldText), "1140");
  // Brings the total to 3.6 s; the label was already final at 3.1 s, but the container hides
  // later.
  h.Seconds(0.5);
  EXPECT_FALSE(coins.IsFlying());
  EXPECT_FALSE(Shown(coins.CollectCoinContainer)) << "hidden once the coins arrived";
  EXPECT_EQ(coins.VibrationsTriggered(), 6);
  // Every coin ended on the gold icon.
  const platform::Vector3 target = coins.TargetTransform->transform().position();
  for (platform::RectTransform* coin : coins.GoldTransforms) {
    EXPECT_NEAR(coin->transform().position().x, target.x, 0.01f);
    EXPECT_NEAR(coin->transform().position().y, target.y, 0.01f);
  }
}

}  // namespace
}  // namespace orvane::test
