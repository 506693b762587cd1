#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/RaceStrip.h"
#include "app/gl/Picture.h"
#include "support/Harness.h"

namespace orvane::app {
namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;
  std::string output;
};

// The game binary with whatever the environment prefix sets.
GameRun RunGame(const std::string& environment, const std::string& args) {
  GameRun run;
  const std::string command =
      environment + " '" + (fs::path(ORVANE_BINARY_DIR) / "orvane").string() + "' " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class GamePictures : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Args(const std::string& more) {
    return "--headless --frames 4 --data-dir '" + (dir / "data").string() + "' --screenshot '" + shot.string() + "' " +
           more;
  }
  fs::path dir = test::MakeTempDir("orvane-pictures");
  fs::path shot = dir / "shot.png";
};

TEST_F(GamePictures, EveryFrameIsDrawnWhenAskedAndTheLastLandsInThePng) {
  const GameRun run = RunGame("", Args("--draw-every-frame"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("drew 3 frames at 450x975"), std::string::npos) << run.output;
  render::Picture picture;
  ASSERT_EQ(render::Picture::LoadPng(shot, picture), "");
  EXPECT_EQ(picture.width, 450);
  EXPECT_EQ(picture.height, 975);
}

// The window's own ES 3 context (on a virtual X server) draws the same picture size.
TEST_F(GamePictures, AWindowDrawsThroughItsOwnGlContext) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string args = "--window 300x650 --frames 10 --data-dir '" + (dir / "data").string() + "' --screenshot '" +
                           shot.string() + "'";
  // The X and GL drivers a window loads keep a few bytes until exit and are unloaded before the
  // leak check can name them; every other run of the game still checks for leaks.
  const GameRun run = RunGame("LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x800x24'", args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("no OpenGL ES 3 context"), std::string::npos) << run.output;
  render::Picture picture;
  ASSERT_EQ(render::Picture::LoadPng(shot, picture), "");
  EXPECT_EQ(picture.width, 300);
  EXPECT_EQ(picture.height, 650);
}

// No EGL vendor at all: said once, the game still runs, and the screenshot is a failure.
TEST_F(GamePictures, WithoutAnyGlContextTheGameSaysSoOnceAndRunsWithoutPictures) {
  const GameRun run = RunGame("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json", Args("--draw-every-frame"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Count(run.output, "no OpenGL ES 3 context could be made"), 1u) << run.output;
  EXPECT_NE(run.output.find("screenshot failed"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(shot));
}

// The strip of one race: five frames of the window's size side by side. Each moment the run
// names is drawn in its place; each it says the race lacked is left in the gap colour, and then
// the run fails. Level 1 teaches driving (no air spin so far); level 96 has it all.
TEST_F(GamePictures, ARaceStripShowsTheMomentsTheRaceHadAndSaysWhichItLacked) {
  for (const int level : {1, 96}) {
    SCOPED_TRACE(level);
    const fs::path strip = dir / ("strip" + std::to_string(level) + ".png");
    const GameRun run = RunGame("", "--data-dir '" + (dir / ("data" + std::to_string(level))).string() + "' --level " +
                                        std::to_string(level) + " --race-strip '" + strip.string() + "'");
    EXPECT_NE(run.output.find("race 1: level " + std::to_string(level) + " won"), std::string::npos) << run.output;
    render::Picture picture;
    ASSERT_EQ(render::Picture::LoadPng(strip, picture), "") << run.output;
    EXPECT_EQ(picture.width, 5 * 450 + 4 * RaceStrip::Gap);
    EXPECT_EQ(picture.height, 975);
    bool anyMissing = false;
    for (int i = 0; i < RaceMoments::MomentCount; ++i) {
      const std::string name = RaceMoments::Names[static_cast<std::size_t>(i)];
      const bool seen = run.output.find(name + " at ") != std::string::npos;
      anyMissing = anyMissing || !seen;
      EXPECT_EQ(picture.Rgba(i * (450 + RaceStrip::Gap) + 225, 480) != RaceStrip::GapRgba, seen) << name;
      if (!seen) {
        const std::size_t said = run.output.find("this race had no");
        ASSERT_NE(said, std::string::npos) << name << "\n" << run.output;
        const std::string line = run.output.substr(said, run.output.find('\n', said) - said);
        EXPECT_NE(line.find(name), std::string::npos) << line;
      }
    }
    EXPECT_NE(run.output.find("start at "), std::string::npos) << "a won race always starts";
    EXPECT_NE(run.output.find("finish at "), std::string::npos) << "and finishes";
    EXPECT_EQ(run.exitCode, anyMissing ? 1 : 0) << run.output;
  }
  EXPECT_FALSE(fs::exists(shot)) << "no screenshot was asked for";
}

}  // namespace
}  // namespace orvane::app
