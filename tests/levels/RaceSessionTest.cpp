#include <gtest/gtest.h>

#include "levels/RaceSession.h"

namespace orvane::levels {
namespace {

// Flat ground with pickups in the car's way: two coins and a key, then the finish.
const char* const Pickups = R"({
  "Level": {"Id": 9100, "FinishLine": "Goal"},
  "Pieces": [
    {"Kind": "Ground", "Name": "Road", "Position": [0, 0],
     "Shape": {"Type": "Chain", "Loop": true, "Points": [[-10, -2], [80, -2], [80, 0], [-10, 0]]}},
    {"Kind": "Gold", "Name": "CoinA", "Position": [8, 0.7]},
    {"Kind": "Gold", "Name": "CoinB", "Position": [12, 0.7]},
    {"Kind": "Key", "Name": "Key", "Position": [18, 0.7]},
    {"Kind": "Finish", "Name": "Goal", "Position": [40, 1.5], "Shape": {"Type": "Box", "Size": [1, 3]}}
  ]
})";

// The race switches off what is only drawn or heard; what the player collects still counts.
TEST(RaceSession, PickupsCountWithNothingDrawnOrHeard) {
  for (StartMode start : {StartMode::Frozen, StartMode::Settled}) {
    SCOPED_TRACE(start == StartMode::Frozen ? "frozen" : "settled");
    RaceSetup setup;
    setup.Start = start;
    const RaceResult result = RaceSession::RunText(Pickups, [](const CarState&) { return true; }, setup);
    ASSERT_TRUE(result.Error.empty()) << result.Error;
    EXPECT_EQ(result.Outcome, RaceOutcome::Finished) << OutcomeName(result.Outcome);
    EXPECT_EQ(result.Coins, 2);
    EXPECT_EQ(result.Keys, 1);
  }
}

}  // namespace
}  // namespace orvane::levels
