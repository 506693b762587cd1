/*
 * Runs the built orvane-levels program through the shell and judges it by its exit code and
 * printed text. Tests that need broken or missing files build a scratch assets folder, copy a few
 * shipped levels and proofs into it, alter them and pass the folder with --assets; the others that
 * race levels read the shipped assets. Exit 0 stands for success, 1 for a level that does not load
 * or a tolerance that differs, and 2 for bad arguments. The messages are matched as text, so
 * rewording one in the tool means changing it here too.
 */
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
  // Stays -1 if the tool could not be started or did not exit normally, a value no real exit code
  // has.
  int exitCode = -1;
  std::string output;
};

// Keeps spaces and other shell characters in a path literal; the text must hold no single quote of
// its own.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the level tool and collects what it printed.
ToolRun RunTool(const std::string& args) {
  ToolRun run;
  // popen hands back standard output only, so errors are merged into it and refusals can be
  // checked as well. The arguments go to the shell as they are, which is why callers quote their
  // paths.
  const std::string command = Quote(Tool.string()) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  // The output has been read to its end by now, so closing the pipe does not cut the tool off
  // while it writes. pclose returns a wait status, from which the exit code must be extracted.
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Read(const fs::path& file) {
  // Binary mode keeps the bytes as stored, which the comparisons of whole files need. A file that
  // cannot be opened reads as an empty string.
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
    // Drops "Level1: ok" and keeps "Level3: MISSING"; lines that do not start with "Level", such
    // as the closing summary, are left out too.
    if (line.rfind("Level", 0) == 0 && line.find(": ok") == std::string::npos) out += line + "\n";
  }
  return out;
}

class LevelTool : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a tool that was not built gives this
  // one message.
  void SetUp() override { ASSERT_TRUE(fs::exists(Tool)) << "build the orvane-levels target first (" << Tool << ")"; }
  void TearDown() override {
    // Tests that never asked for a scratch folder leave the path empty.
    if (!_dir.empty()) fs::remove_all(_dir);
  }
  // Call it once per test: the fixture remembers a single folder and removes only that one. The
  // Levels folder inside is needed because the tool refuses an assets folder without it.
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
  // The count is checked besides the exit code, so a run that replayed fewer levels cannot pass.
  // Adding a level means changing it.
  EXPECT_NE(run.output.find("122 proofs replayed, 0 failed, 0 missing"), std::string::npos) << Failures(run.output);
}

TEST_F(LevelTool, VerifyNamesTheLevelWhoseProofNoLongerFinishesAndTheOneWithout) {
  const fs::path dir = TempAssets();
  // Each level stands for one outcome: 1 is left as shipped, 2 gets an obstacle its proof does not
  // know, and 3 has no proof.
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
  // The wall becomes the first piece in the array, and its trailing comma joins it to the pieces
  // already there.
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
  // The first press ends at 400 and the next starts at 403; the proof must be turned down when it
  // is read, not replayed.
  Write(dir / "Levels" / "Level1.proof.json",
        R"({"Format": 1, "Level": 1, "Car": 0, "Presses": [[1, 400], [403, 800]]})");
  const ToolRun run = RunTool("verify 1 --assets " + Quote(dir.string()));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("Level1: FAILED, the proof cannot be read: not playable"), std::string::npos) << run.output;
}

// Every bad argument is refused with exit 2 and a line that names it, before any level runs.
TEST_F(LevelTool, BadArgumentsAreRefusedWithAReason) {
  struct Case {
    std::string args;
    std::string says;
  };
  // "verify 1 --jobs" goes without this suffix, since "--assets" would then follow where the
  // missing value belongs.
  const std::string assets = " --assets " + Quote(Assets.string());
  const Case cases[] = {
      {"drive 1 --hold abc" + assets, "--hold wants FROM:TO"},
      {"drive 1 --hold 50:20" + assets, "--hold wants FROM:TO"},
      {"verify 10-5" + assets, "the range 10-5 is empty"},
      {"verify 0" + assets, "there is no level 0"},
      {"verify 7x" + assets, "'7x' is neither a level number nor a range"},
      {"verify 1 --jobs 0" + assets, "--jobs wants a whole number from 1"},
      {"verify 1 --jobs -3" + assets, "--jobs wants a whole number from 1"},
      {"tolerance 1 --runs 0" + assets, "--runs wants a whole number from 1"},
      {"drive 1 --car 99" + assets, "--car wants a whole number from 0 to 27"},
      {"verify 1 --jobs", "--jobs needs a value"},
      {"verify --frobnicate" + assets, "unknown option --frobnicate"},
      {"verify --assets /nonexistent", "/nonexistent holds no Levels folder"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find("orvane-levels: " + c.says), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_EQ(run.output.find("Level1:"), std::string::npos) << "no level ran: " << run.output;
  }
}

// A level file the game would refuse (and replace by a flat stand-in track) fails every command
// that races it, naming the file and the piece.
TEST_F(LevelTool, ALevelThatDoesNotLoadFailsVerifyDriveAndTolerance) {
  const fs::path dir = TempAssets();
  std::string level = Read(Assets / "Levels" / "Level1.json");
  const std::string kind = "\"Kind\":\"Ground\"";
  const auto at = level.find(kind);
  ASSERT_NE(at, std::string::npos);
  // Only the kind's name changes, so the file is still valid JSON and the failure must come from
  // the piece itself.
  level.replace(at, kind.size(), "\"Kind\":\"Lava\"");
  Write(dir / "Levels" / "Level1.json", level);
  fs::copy_file(Assets / "Levels" / "Level1.proof.json", dir / "Levels" / "Level1.proof.json");
  for (const char* command : {"verify 1", "drive 1", "tolerance 1 --runs 2"}) {
    const ToolRun run = RunTool(std::string(command) + " --assets " + Quote(dir.string()));
    // The arguments are fine and the level is at fault, hence 1 and not 2.
    EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
    EXPECT_NE(run.output.find("Level1: FAILED, "), std::string::npos) << command << "\n" << run.output;
    EXPECT_NE(run.output.find("Level1.json: piece"), std::string::npos) << command << "\n" << run.output;
  }
}

// The proofs' stored Tolerance and the tolerance command are one measure.
TEST_F(LevelTool, ToleranceMeasuresWhatTheProofStores) {
  const fs::path dir = TempAssets();
  for (int n : {1, 2}) {
    const std::string name = "Level" + std::to_string(n);
    fs::copy_file(Assets / "Levels" / (name + ".json"), dir / "Levels" / (name + ".json"));
    fs::copy_file(Assets / "Levels" / (name + ".proof.json"), dir / "Levels" / (name + ".proof.json"));
  }
  // Level 2's stored value is made wrong: the check says so and --write mends it.
  std::string proof = Read(dir / "Levels" / "Level2.proof.json");
  const auto at = proof.find("\"Tolerance\": ");
  ASSERT_NE(at, std::string::npos);
  // Replaces everything from the key up to the next comma, so Tolerance must not be the last
  // member. The 0.01 written here is the 1% expected in the output below.
  proof.replace(at, proof.find(',', at) - at, "\"Tolerance\": 0.01");
  Write(dir / "Levels" / "Level2.proof.json", proof);

  const std::string args = "tolerance 1 2 --jobs 2 --assets " + Quote(dir.string());
  ToolRun run = RunTool(args);
  // Level 1 agrees with its proof, but one level that differs is enough for exit 1.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("of 20 runs"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("as the proof stores"), std::string::npos) << "level 1: " << run.output;
  EXPECT_NE(run.output.find("DIFFERS, the proof stores 1%"), std::string::npos) << run.output;
  run = RunTool(args + " --write");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The mended file must equal the shipped one byte for byte, so both the measured value and the
  // way it is written have to match.
  EXPECT_EQ(Read(dir / "Levels" / "Level2.proof.json"), Read(Assets / "Levels" / "Level2.proof.json"));
  EXPECT_EQ(RunTool(args).exitCode, 0);
}

// The shipped files are the seeded design: generating again writes the same bytes.
TEST_F(LevelTool, GenerateWritesTheShippedLevelsAgain) {
  const fs::path dir = TempAssets();
  const ToolRun run = RunTool("generate --assets " + Quote(dir.string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (int n = 1; n <= 122; ++n) {
    const std::string name = "Level" + std::to_string(n) + ".json";
    // Compared inside EXPECT_TRUE so that a failure does not print two whole level files.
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
    // The number sits between the last ", " and " flip spots". In ", 3 flip spots" with the comma
    // at 20, the match is at 23, so one character from 22 is read: "3".
    const auto comma = line.rfind(", ", at);
    ASSERT_NE(comma, std::string::npos) << line;
    EXPECT_GE(std::stoi(line.substr(comma + 2, at - comma - 2)), 1) << line;
  }
  // Without this count, a changed output format would match no line and the test would pass
  // unchecked.
  EXPECT_EQ(levels, 122) << run.output;
}

TEST_F(LevelTool, TheFirstLevelForgivesSloppyTiming) {
  const ToolRun run = RunTool("tolerance 1 --runs 10 --assets " + Quote(Assets.string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int finished = -1;
  // sscanf matches from the start of the output, so the Level1 line must be the first thing
  // printed, error output included.
  ASSERT_EQ(std::sscanf(run.output.c_str(), "Level1: %d of 10", &finished), 1) << run.output;
  EXPECT_GE(finished, 8) << run.output;
}

}  // namespace
}  // namespace orvane
