#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "race/LevelParser.h"
#include "support/Harness.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

const fs::path Tool = fs::path(ORVANE_BINARY_DIR) / "orvane-levels";
const fs::path Source = fs::path(ORVANE_SOURCE_DIR);
const fs::path LevelsDir = Source / "assets" / "Levels";
constexpr int LevelCount = 122;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One level's set pieces as the design reports them, in track order, and its finish stretch.
struct Reported {
  std::vector<std::string> pieces;
  std::string finish;
  int aim = -1;     // the tolerance the design aims at, percent
  int expect = -1;  // what its pieces' measured risks give, percent
};

// Runs generate into a scratch folder and reads what it says each level is made of.
std::map<int, Reported> GenerateReport() {
  const fs::path dir = test::MakeTempDir("orvane-design");
  fs::create_directories(dir / "Levels");
  const std::string command = "'" + Tool.string() + "' generate --assets '" + dir.string() + "' 2>&1";
  std::map<int, Reported> out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  ::pclose(pipe);
  fs::remove_all(dir);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Level", 0) != 0) continue;
    const auto colon = line.find(':');
    const auto spots = line.find("flip spots:");
    if (colon == std::string::npos || spots == std::string::npos) continue;
    Reported r;
    const auto aims = line.find("aims at ");
    if (aims != std::string::npos) std::sscanf(line.c_str() + aims, "aims at %d%% (expects %d%%)", &r.aim, &r.expect);
    std::istringstream words(line.substr(spots + 11));
    std::string word;
    while (words >> word) {
      if (word.rfind("finish-", 0) == 0) {
        r.finish = word;
      } else {
        r.pieces.push_back(word);
      }
    }
    out[std::stoi(line.substr(5, colon - 5))] = r;
  }
  return out;
}

std::set<LevelPieceKind> KindsOf(int level) {
  auto parsed = LevelParser::Parse(Read(LevelsDir / ("Level" + std::to_string(level) + ".json")),
                                   "Levels/Level" + std::to_string(level));
  std::set<LevelPieceKind> kinds;
  if (!parsed.ok()) return kinds;
  for (const LevelPiece& p : parsed.value.Pieces) kinds.insert(p.Kind);
  return kinds;
}

class LevelDesign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { _report = GenerateReport(); }
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Tool)) << "build the orvane-levels target first";
    ASSERT_EQ(_report.size(), static_cast<std::size_t>(LevelCount));
  }
  static std::map<int, Reported> _report;
};
std::map<int, Reported> LevelDesign::_report;

// Each set piece first shows up on its own level, in the teaching order, and that level brings
// nothing else new; plain hills are road, not a lesson.
TEST_F(LevelDesign, SetPiecesAreTaughtOneALevelInOrder) {
  const std::vector<std::string> order = {
      "flip-jump",    "ditch-hop",  "spike-pit",      "crate-stack", "key-arc",       "booster-gap", "seesaw-pit",
      "lift",         "windmill",   "sliding-bridge", "roller",      "air-spin-drop", "double-jump", "mover-staircase",
      "booster-loop", "speed-gate", "spike-strip"};
  std::set<std::string> known;
  std::vector<std::string> introduced;
  for (int n = 1; n <= LevelCount; ++n) {
    int fresh = 0;
    for (const std::string& piece : _report[n].pieces) {
      if (piece == "hills" || known.count(piece)) continue;
      known.insert(piece);
      introduced.push_back(piece);
      ++fresh;
      EXPECT_EQ(static_cast<int>(introduced.size()), n) << piece << " first appears on level " << n;
    }
    EXPECT_LE(fresh, 1) << "level " << n << " introduces more than one set piece";
  }
  EXPECT_EQ(introduced, order);
}

// The game's active pieces first appear where their lesson is.
TEST_F(LevelDesign, EachMechanicFirstAppearsOnItsTeachingLevel) {
  const std::map<LevelPieceKind, int> first = {{LevelPieceKind::Obstacle, 1},    {LevelPieceKind::EndGameMultiplier, 1},
                                               {LevelPieceKind::Box, 4},         {LevelPieceKind::Key, 5},
                                               {LevelPieceKind::Accelerator, 6}, {LevelPieceKind::Rotater, 7},
                                               {LevelPieceKind::Mover, 8},       {LevelPieceKind::CarRotater, 11}};
  std::map<LevelPieceKind, int> seen;
  for (int n = 1; n <= LevelCount; ++n) {
    for (LevelPieceKind k : KindsOf(n)) seen.emplace(k, n);
  }
  for (const auto& [kind, level] : first) {
    ASSERT_TRUE(seen.count(kind)) << static_cast<int>(kind);
    EXPECT_EQ(seen[kind], level) << "piece kind " << static_cast<int>(kind);
  }
}

// From level 20 on, every ten levels in a row show every mechanic at least once.
TEST_F(LevelDesign, EveryMechanicRecursInEveryTenLevelsFromTwenty) {
  const std::map<LevelPieceKind, std::string> mechanics = {{LevelPieceKind::Rotater, "rotater"},
                                                           {LevelPieceKind::Mover, "mover"},
                                                           {LevelPieceKind::Key, "key"},
                                                           {LevelPieceKind::Accelerator, "accelerator"},
                                                           {LevelPieceKind::Box, "box"},
                                                           {LevelPieceKind::Obstacle, "obstacle"},
                                                           {LevelPieceKind::CarRotater, "car rotater"}};
  std::vector<std::set<LevelPieceKind>> kinds(LevelCount + 1);
  for (int n = 20; n <= LevelCount; ++n) kinds[static_cast<std::size_t>(n)] = KindsOf(n);
  for (int from = 20; from + 9 <= LevelCount; ++from) {
    for (const auto& [kind, name] : mechanics) {
      bool found = false;
      for (int n = from; n < from + 10 && !found; ++n) found = kinds[static_cast<std::size_t>(n)].count(kind) > 0;
      EXPECT_TRUE(found) << "no " << name << " in levels " << from << "-" << from + 9;
    }
  }
}

TEST_F(LevelDesign, NoTwoLevelsInARowShareTheirSetPiecesOrTheirFinish) {
  for (int n = 2; n <= LevelCount; ++n) {
    EXPECT_NE(_report[n].pieces, _report[n - 1].pieces) << "levels " << n - 1 << " and " << n;
    EXPECT_NE(_report[n].finish, _report[n - 1].finish) << "levels " << n - 1 << " and " << n;
    EXPECT_FALSE(_report[n].finish.empty()) << "level " << n;
  }
}

// The difficulty the design aims at: it falls from decade to decade and meets the targets the
// measured curve must meet, a breather follows every few hard levels, and the pieces drawn for
// a level are expected to give about what it aims at.
TEST_F(LevelDesign, TheAimedDifficultyFallsSteadilyAndBreathes) {
  auto mean = [&](int from, int to, int Reported::*field) {
    double sum = 0;
    for (int n = from; n <= to; ++n) sum += _report[n].*field;
    return sum / (to - from + 1);
  };
  for (int n = 1; n <= LevelCount; ++n) {
    ASSERT_GT(_report[n].aim, 0) << "level " << n;
    ASSERT_GT(_report[n].expect, 0) << "level " << n;
  }
  EXPECT_GE(mean(1, 10, &Reported::aim), 95.0);
  EXPECT_LE(mean(56, 65, &Reported::aim), 85.0);
  EXPECT_LE(mean(113, 122, &Reported::aim), 65.0);
  for (int from = 11; from + 9 <= LevelCount; from += 10) {
    EXPECT_LT(mean(from, from + 9, &Reported::aim), mean(from - 10, from - 1, &Reported::aim)) << "levels " << from;
    // Ten levels' pieces together come near their aim.
    EXPECT_NEAR(mean(from, from + 9, &Reported::expect), mean(from, from + 9, &Reported::aim), 6.0)
        << "levels " << from << "-" << from + 9;
  }
  // From level 20, every five levels in a row hold a breather: easier than the level before by
  // a clear step, after which the climb starts again.
  for (int from = 20; from + 4 <= LevelCount; ++from) {
    bool breather = false;
    for (int n = from; n < from + 5; ++n) breather = breather || _report[n].aim >= _report[n - 1].aim + 8;
    EXPECT_TRUE(breather) << "no breather in levels " << from << "-" << from + 4;
  }
}

// Race length, from the shipped proofs: none over a minute, growing gently from at least 20 s
// on average over the first ten levels to at most 45 s over the last ten, no ten levels much
// shorter than the ten before.
TEST(LevelCurve, RacesStayWithinTheirLengthBounds) {
  std::vector<double> seconds(LevelCount + 1, 0.0);
  for (int n = 1; n <= LevelCount; ++n) {
    const auto proof =
        nlohmann::json::parse(Read(LevelsDir / ("Level" + std::to_string(n) + ".proof.json")), nullptr, false);
    ASSERT_TRUE(proof.is_object()) << n;
    seconds[static_cast<std::size_t>(n)] = proof.value("FinishStep", 0) * 0.02;
    EXPECT_LE(seconds[static_cast<std::size_t>(n)], 60.0) << "level " << n;
    EXPECT_GE(seconds[static_cast<std::size_t>(n)], 12.0) << "level " << n;
  }
  auto mean = [&](int from, int to) {
    double sum = 0;
    for (int n = from; n <= to; ++n) sum += seconds[static_cast<std::size_t>(n)];
    return sum / (to - from + 1);
  };
  EXPECT_GE(mean(1, 10), 20.0);
  EXPECT_LE(mean(1, 10), 30.0);
  EXPECT_LE(mean(113, 122), 45.0);
  EXPECT_GT(mean(113, 122), mean(1, 10));
  for (int from = 11; from + 9 <= LevelCount; from += 10) {
    EXPECT_GE(mean(from, from + 9), mean(from - 10, from - 1) - 3.0) << "levels " << from << "-" << from + 9;
  }
}

// The measured curve in the level docs: one row per level with the proof's finish time and the
// tolerance figure the level tool measured. The rows must belong to the shipped proofs (same
// finish step), and the figures must meet the difficulty targets.
TEST(LevelCurve, TheDocumentedToleranceMeetsTheDifficultyTargets) {
  std::ifstream doc(Source / "docs" / "level-proofs.md");
  ASSERT_TRUE(doc.good());
  std::map<int, std::pair<int, double>> rows;  // level: finish step, tolerance share
  std::string line;
  while (std::getline(doc, line)) {
    int level = 0, step = 0, finished = 0, runs = 0;
    // | 12 | 1234 | 24.68 s | 47 of 50 | …
    if (std::sscanf(line.c_str(), "| %d | %d | %*f s | %d of %d |", &level, &step, &finished, &runs) == 4 && runs > 0) {
      rows[level] = {step, static_cast<double>(finished) / runs};
    }
  }
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(LevelCount)) << "a row for every level in level-proofs.md";
  for (int n = 1; n <= LevelCount; ++n) {
    const auto proof =
        nlohmann::json::parse(Read(LevelsDir / ("Level" + std::to_string(n) + ".proof.json")), nullptr, false);
    EXPECT_EQ(rows[n].first, proof.value("FinishStep", -1))
        << "level " << n << ": the documented figures are not of the shipped proof; measure again";
  }
  auto mean = [&](int from, int to) {
    double sum = 0;
    for (int n = from; n <= to; ++n) sum += rows[n].second;
    return sum / (to - from + 1);
  };
  EXPECT_GE(mean(1, 10), 0.95);
  EXPECT_LE(mean(56, 65), 0.85);
  EXPECT_LE(mean(113, 122), 0.65);
  // Falling all the way, not only between the target spans: every ten levels forgive less than
  // the ten levels twenty before them.
  for (int from = 21; from + 9 <= LevelCount; from += 10) {
    EXPECT_LT(mean(from, from + 9), mean(from - 20, from - 11)) << "levels " << from << "-" << from + 9;
  }
}

}  // namespace
}  // namespace orvane
