#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Harness.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

const fs::path Tool = fs::path(ORVANE_BINARY_DIR) / "orvane-levels";
const fs::path Assets = fs::path(ORVANE_SOURCE_DIR) / "assets";

struct ToolRun {
  int exitCode = -1;
  std::string output;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the level tool and collects what it printed.
ToolRun RunTool(const std::string& args) {
  ToolRun run;
  const std::string command = Quote(Tool.string()) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Lines of the output that do not report a replay that finished.
std::string Failures(const std::string& output) {
  std::istringstream in(output);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.rfind("Level", 0) == 0 && line.find(": ok") == std::string::npos) out += line + "\n";
  }
  return out;
}

class LevelTool : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(Tool)) << "build the orvane-levels target first (" << Tool << ")"; }
  void TearDown() override {
    if (!_dir.empty()) fs::remove_all(_dir);
  }
  fs::path TempAssets() {
    _dir = test::MakeTempDir("orvane-levels");
    fs::create_directories(_dir / "Levels");
    return _dir;
  }

  fs::path _dir;
};

// The shipped proofs, replayed through the race from both kinds of start; a change to the car,
// the track rules or a level that breaks one fails here with the level's name.
TEST_F(LevelTool, EveryShippedProofStillFinishesItsLevel) {
  const ToolRun run = RunTool("verify --jobs 2 --assets " + Quote(Assets.string()));
  EXPECT_EQ(run.exitCode, 0) << Failures(run.output);
  EXPECT_NE(run.output.find("122 proofs replayed, 0 failed, 0 missing"), std::string::npos) << Failures(run.output);
}

TEST_F(LevelTool, VerifyNamesTheLevelWhoseProofNoLongerFinishesAndTheOneWithout) {
  const fs::path dir = TempAssets();
  for (int n : {1, 2, 3})
    fs::copy_file(Assets / "Levels" / ("Level" + std::to_string(n) + ".json"),
                  dir / "Levels" / ("Level" + std::to_string(n) + ".json"));
  fs::copy_file(Assets / "Levels" / "Level1.proof.json", dir / "Levels" / "Level1.proof.json");
  fs::copy_file(Assets / "Levels" / "Level2.proof.json", dir / "Levels" / "Level2.proof.json");
  // A wall of spikes across level 2's road.
  std::string level2 = Read(dir / "Levels" / "Level2.json");
  const std::string pieces = "\"Pieces\": [";
  const auto at = level2.find(pieces);
  ASSERT_NE(at, std::string::npos);
  level2.insert(at + pieces.size(),
                R"({"Kind":"Obstacle","Name":"Wall","Position":[30,2],"Shape":{"Type":"Box","Size":[1,6]}},)");
  Write(dir / "Levels" / "Level2.json", level2);

  const ToolRun run = RunTool("verify 1 2 3 --assets " + Quote(dir.string()));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("Level1: ok"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Level2: FAILED, the proof exploded"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("level file changed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Level3: MISSING"), std::string::npos) << run.output;
}

TEST_F(LevelTool, AProofThatIsNotPlayableByHandIsRefused) {
  const fs::path dir = TempAssets();
  fs::copy_file(Assets / "Levels" / "Level1.json", dir / "Levels" / "Level1.json");
  Write(dir / "Levels" / "Level1.proof.json",
        R"({"Format": 1, "Level": 1, "Car": 0, "Presses": [[1, 400], [403, 800]]})");
  const ToolRun run = RunTool("verify 1 --assets " + Quote(dir.string()));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("Level1: FAILED, the proof cannot be read: not playable"), std::string::npos) << run.output;
}

// The shipped files are the seeded design: generating again writes the same bytes.
TEST_F(LevelTool, GenerateWritesTheShippedLevelsAgain) {
  const fs::path dir = TempAssets();
  const ToolRun run = RunTool("generate --assets " + Quote(dir.string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (int n = 1; n <= 122; ++n) {
    const std::string name = "Level" + std::to_string(n) + ".json";
    EXPECT_TRUE(Read(dir / "Levels" / name) == Read(Assets / "Levels" / name))
        << name << " differs from what the design writes; run orvane-levels generate (and solve) again";
  }
}

// Every track has at least one jump long enough in the air for a full flip.
TEST_F(LevelTool, EveryDesignedLevelHasASpotForAFlip) {
  const fs::path dir = TempAssets();
  const ToolRun run = RunTool("generate --assets " + Quote(dir.string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::istringstream lines(run.output);
  std::string line;
  int levels = 0;
  while (std::getline(lines, line)) {
    const auto at = line.find(" flip spots");
    if (at == std::string::npos) continue;
    ++levels;
    const auto comma = line.rfind(", ", at);
    ASSERT_NE(comma, std::string::npos) << line;
    EXPECT_GE(std::stoi(line.substr(comma + 2, at - comma - 2)), 1) << line;
  }
  EXPECT_EQ(levels, 122) << run.output;
}

TEST_F(LevelTool, TheFirstLevelForgivesSloppyTiming) {
  const ToolRun run = RunTool("tolerance 1 --runs 10 --assets " + Quote(Assets.string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int finished = -1;
  ASSERT_EQ(std::sscanf(run.output.c_str(), "Level1: %d of 10", &finished), 1) << run.output;
  EXPECT_GE(finished, 8) << run.output;
}

}  // namespace
}  // namespace orvane
