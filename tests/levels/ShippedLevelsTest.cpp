/*
 * Goes through the shipped levels by number and checks their files as data, without driving them.
 * One test parses each level with LevelParser and looks at its pieces; the other reads the
 * matching proof as plain JSON and looks at the spacing of its presses. A failed ASSERT ends the
 * whole test at that level, while a failed EXPECT lets the loop go on to the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "race/LevelParser.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

const fs::path LevelsDir = fs::path(ORVANE_SOURCE_DIR) / "assets" / "Levels";
// Files must be numbered from 1 to this without a gap, and a level beyond it is not checked until
// the number is raised.
constexpr int LevelCount = 122;
// 7 physics steps of 0.02 s: more than 8 display frames at 60 per second.
constexpr int HumanGapSteps = 7;

// Gives an empty string when the file can't be opened, so the callers check that it exists first.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What every shipped track must have, checked on the files the game loads.
TEST(ShippedLevels, EveryLevelLoadsWithAFinishToTheRightCoinsAndEnoughVariety) {
  for (int n = 1; n <= LevelCount; ++n) {
    SCOPED_TRACE("Level" + std::to_string(n));
    const fs::path file = LevelsDir / ("Level" + std::to_string(n) + ".json");
    ASSERT_TRUE(fs::exists(file));
    auto parsed = LevelParser::Parse(Read(file), "Levels/Level" + std::to_string(n));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const LevelDocument& doc = parsed.value;
    EXPECT_EQ(doc.Id, n);

    std::set<LevelPieceKind> kinds;
    // Starts far to the left so that a level with no Finish piece fails the distance check below.
    float finishX = -1e9f;
    bool groundUnderStart = false;
    for (const LevelPiece& p : doc.Pieces) {
      kinds.insert(p.Kind);
      if (p.Kind == LevelPieceKind::Finish) finishX = p.Position.x;
      if (p.Kind == LevelPieceKind::Ground && p.Shape && p.Shape->ShapeType == LevelShape::Type::Chain) {
        float minX = 1e9f, maxX = -1e9f;
        for (const auto& point : p.Shape->Points) {
          minX = std::min(minX, point.x + p.Position.x);
          maxX = std::max(maxX, point.x + p.Position.x);
        }
        // Points are relative to their piece, and a single chain must span x = 0: one from -10 to
        // 80 counts, two that only meet at 0 do not. A chain without points keeps minX at 1e9 and
        // doesn't count.
        groundUnderStart = groundUnderStart || (minX < 0 && maxX > 0);
      }
    }
    EXPECT_TRUE(groundUnderStart) << "road under the start point";
    EXPECT_EQ(doc.FinishLineName, "Finish");
    EXPECT_GT(finishX, 50.0f) << "the finish lies ahead of the start";
    EXPECT_TRUE(kinds.count(LevelPieceKind::Gold)) << "coins";
    EXPECT_TRUE(kinds.count(LevelPieceKind::EndGameMultiplier)) << "the glass wall before the finish";
    if (n >= 10) {
      int active = 0;
      for (LevelPieceKind k :
           {LevelPieceKind::Obstacle, LevelPieceKind::Accelerator, LevelPieceKind::Mover, LevelPieceKind::Rotater,
            LevelPieceKind::Box, LevelPieceKind::Key, LevelPieceKind::CarRotater}) {
        // Counts kinds, not pieces: five boxes and a key make 2.
        active += kinds.count(k) ? 1 : 0;
      }
      EXPECT_GE(active, 3) << "at least three kinds of active piece";
    }
  }
}

// The proofs are traces a thumb can play: presses and releases in order, a human gap apart.
TEST(ShippedLevels, EveryProofIsPlayableByHand) {
  for (int n = 1; n <= LevelCount; ++n) {
    SCOPED_TRACE("Level" + std::to_string(n));
    const fs::path file = LevelsDir / ("Level" + std::to_string(n) + ".proof.json");
    ASSERT_TRUE(fs::exists(file));
    // With exceptions off, broken JSON gives a discarded value, which the is_object check then
    // catches.
    const auto proof = nlohmann::json::parse(Read(file), nullptr, false);
    ASSERT_TRUE(proof.is_object());
    EXPECT_EQ(proof.value("Level", 0), n);
    EXPECT_EQ(proof.value("Car", -1), 0) << "proofs drive the weakest car";
    ASSERT_TRUE(proof.contains("Presses") && proof["Presses"].is_array());
    ASSERT_FALSE(proof["Presses"].empty());
    // One gap before step 0, so a first press at step 0 passes: 0 - (-7) = 7.
    long previous = -HumanGapSteps;
    for (const auto& press : proof["Presses"]) {
      ASSERT_TRUE(press.is_array() && press.size() == 2u);
      // previous carries over from one pair to the next, so the pause between a release and the
      // next press is checked too: [0, 7], [14, 21] passes, [0, 7], [10, 20] fails at step 10.
      for (const auto& event : press) {
        const long step = event.get<long>();
        EXPECT_GE(step - previous, HumanGapSteps) << "at step " << step;
        previous = step;
      }
    }
  }
}

}  // namespace
}  // namespace orvane
