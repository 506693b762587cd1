#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "levels/LevelProof.h"
#include "levels/RaceSession.h"

namespace orvane::levels {
namespace {

namespace fs = std::filesystem;

const fs::path Assets = fs::path(ORVANE_SOURCE_DIR) / "assets";

// The car's whole state at the start of one physics step, bit for bit.
std::uint64_t StateHash(const CarState& s) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) {
    h ^= std::bit_cast<std::uint32_t>(v);
    h *= 1099511628211ull;
  };
  for (float v : {s.Position.x, s.Position.y, s.Angle, s.Velocity.x, s.Velocity.y, s.AngularVelocity}) mix(v);
  mix(static_cast<float>(s.Contacts));
  mix(s.Pressing ? 1.0f : 0.0f);
  return h;
}

struct Replayed {
  RaceResult result;
  std::vector<std::uint64_t> hashes;
};

Replayed Replay(int level, StartMode start, double fps, std::mt19937* uneven = nullptr, bool looks = false) {
  const auto dir = Assets / "Levels";
  auto proof = LevelProof::Parse(ReadText(LevelProof::ProofFile(dir, level)));
  EXPECT_TRUE(proof.ok()) << proof.error;
  RaceSetup setup;
  setup.CarId = proof.value.CarId;
  setup.Start = start;
  setup.RecordPath = true;
  setup.FrameSeconds = 1.0 / fps;
  setup.Looks = looks;
  if (uneven != nullptr) {
    // Anything from a 300 Hz frame to a hitch of a tenth of a second.
    setup.FrameLength = [uneven] { return std::uniform_real_distribution<double>(1.0 / 300.0, 0.1)(*uneven); };
  }
  Replayed run;
  run.result = RaceSession::RunLevel(Assets, level, RaceSession::Replay(proof.value.Trace), setup);
  for (const CarState& s : run.result.States) run.hashes.push_back(StateHash(s));
  return run;
}

// The simulation does not depend on the display: the same proof gives the car the same state at
// every physics step whatever the frame rate, even with frames of random length, from both
// kinds of start (the first race settles the car on the menu for a fixed time).
TEST(FrameRate, EveryPhysicsStepMatchesTheSixtyHertzRun) {
  struct Case {
    int level;  // plain road, a moving platform, a rotating piece, a late track with boxes
    StartMode start;
  };
  const Case cases[] = {{1, StartMode::Settled},
                        {1, StartMode::Frozen},
                        {12, StartMode::Settled},
                        {16, StartMode::Frozen},
                        {117, StartMode::Settled}};
  for (const Case& c : cases) {
    const Replayed reference = Replay(c.level, c.start, 60.0);
    ASSERT_TRUE(reference.result.Error.empty()) << reference.result.Error;
    ASSERT_TRUE(reference.result.Finished()) << "Level" << c.level << " " << OutcomeName(reference.result.Outcome);
    std::mt19937 random(static_cast<unsigned>(c.level));
    for (double fps : {30.0, 59.94, 90.0, 120.0, 144.0, 240.0, 0.0}) {
      SCOPED_TRACE(::testing::Message() << "Level" << c.level
                                        << (c.start == StartMode::Settled ? " settled" : " frozen") << " at "
                                        << (fps > 0 ? std::to_string(fps) + " fps" : "random frames"));
      const Replayed run = fps > 0 ? Replay(c.level, c.start, fps) : Replay(c.level, c.start, 60.0, &random);
      EXPECT_EQ(run.result.Outcome, reference.result.Outcome);
      EXPECT_EQ(run.result.Steps, reference.result.Steps);
      ASSERT_EQ(run.hashes.size(), reference.hashes.size());
      for (std::size_t step = 0; step < run.hashes.size(); ++step) {
        ASSERT_EQ(run.hashes[step], reference.hashes[step]) << "first difference at physics step " << step;
      }
    }
  }
}

// The tool races levels without their looks; with them, every physics step is the same, and so
// are the pickups: coins, a key, boxes and glass broken, rotating pieces, moving platforms and
// rollers.
TEST(FrameRate, LevelLooksNeverChangeTheRace) {
  struct Case {
    int level;
    StartMode start;
  };
  const Case cases[] = {
      {9, StartMode::Settled}, {12, StartMode::Frozen}, {60, StartMode::Frozen}, {122, StartMode::Settled}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Level" + std::to_string(c.level));
    const Replayed drawn = Replay(c.level, c.start, 60.0, nullptr, true);
    const Replayed bare = Replay(c.level, c.start, 60.0, nullptr, false);
    ASSERT_TRUE(drawn.result.Error.empty()) << drawn.result.Error;
    ASSERT_TRUE(drawn.result.Finished()) << OutcomeName(drawn.result.Outcome);
    EXPECT_EQ(bare.result.Outcome, drawn.result.Outcome);
    EXPECT_EQ(bare.result.Coins, drawn.result.Coins);
    EXPECT_EQ(bare.result.Keys, drawn.result.Keys);
    EXPECT_EQ(bare.result.Rotations, drawn.result.Rotations);
    ASSERT_EQ(bare.hashes.size(), drawn.hashes.size());
    for (std::size_t step = 0; step < bare.hashes.size(); ++step) {
      ASSERT_EQ(bare.hashes[step], drawn.hashes[step]) << "first difference at physics step " << step;
    }
  }
}

}  // namespace
}  // namespace orvane::levels
