#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "race/Level.h"
#include "race/flow/FlowFixture.h"

namespace orvane {
namespace {

using test::FlowFixture;

class RaceFlow : public FlowFixture {};

TEST_F(RaceFlow, WinningLevelOneShowsTheEndPageAndLoadsLevelTwo) {
  BootAt(1);
  EXPECT_FALSE(Flow().IsLevelStarted());
  EXPECT_EQ(Levels().LoadedLevelNumber(), 1);
  TapToPlay();
  EXPECT_TRUE(Flow().IsLevelStarted());
  ASSERT_TRUE(DriveToEndPage());
  EXPECT_EQ(Users().GetLevel(), 2);
  Continue();
  EXPECT_FALSE(Flow().IsLevelStarted());
  EXPECT_EQ(Levels().LoadedLevelNumber(), 2);
  ASSERT_NE(Flow().CurrentLevel(), nullptr);
  EXPECT_EQ(Flow().CurrentLevel()->Id, 2);
}

}  // namespace
}  // namespace orvane
