/*
 * Runs the built game as a child process on SDL's disk audio driver and measures the sound it
 * wrote. PlayOneRace waits for the process to end, then reduces the raw file to a length, an RMS
 * level and a peak. The test does this with a fresh data folder and with one whose saved settings
 * mute the sound, and compares the figures with fixed limits.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/io/PreferenceStore.h"
#include "support/Harness.h"

namespace orvane::app {
namespace {

namespace fs = std::filesystem;

const fs::path Game = fs::path(ORVANE_BINARY_DIR) / "orvane";
const fs::path Assets = fs::path(ORVANE_SOURCE_DIR) / "assets";

// Keeps a path with spaces in one shell word; s itself must not hold a single quote.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

struct Heard {
  // Stays -1 if the pipe cannot be opened or the game does not exit normally.
  int exitCode = -1;
  std::string output;
  double seconds = 0;
  // A share of full scale from 0 to 1, while peak is in raw 16-bit units.
  double rms = 0;
  int peak = 0;
};

// Plays one level of the real game headless into SDL's disk driver and measures the file.
Heard PlayOneRace(const fs::path& dataDir) {
  const fs::path raw = dataDir / "heard.raw";
  const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quote(raw.string()) +
                              " ORVANE_ASSETS_DIR=" + Quote(Assets.string()) + " " + Quote(Game.string()) +
                              " --headless --autoplay 1 --data-dir " + Quote(dataDir.string()) + " 2>&1";
  Heard heard;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return heard;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) heard.output.append(buffer, n);
  // Waits for the game to exit, so the raw file is finished before it is read.
  const int status = ::pclose(pipe);
  heard.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t samples = bytes.size() / 2;
  double sum = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    std::int16_t v = 0;
    std::memcpy(&v, bytes.data() + 2 * i, 2);
    sum += static_cast<double>(v) * v;
    // Widened to int first, because the magnitude of -32768 does not fit 16 bits.
    heard.peak = std::max(heard.peak, std::abs(static_cast<int>(v)));
  }
  // Two channels are interleaved: 176400 bytes are 88200 samples, or one second.
  heard.seconds = static_cast<double>(samples) / 2 / 44100;
  heard.rms = samples > 0 ? std::sqrt(sum / static_cast<double>(samples)) / 32768.0 : 0.0;
  return heard;
}

TEST(HeadlessSound, ARaceIsHeardThroughTheDiskDriverAndAMutedGameIsSilent) {
  const fs::path loud = test::MakeTempDir("orvane-heard");
  const Heard race = PlayOneRace(loud);
  ASSERT_EQ(race.exitCode, 0) << race.output;
  ASSERT_NE(race.output.find("won"), std::string::npos) << race.output;
  // The file follows the game clock: the whole race (about 19 s) is in it.
  EXPECT_GT(race.seconds, 15.0) << race.output;
  EXPECT_GT(race.rms, 0.02);
  EXPECT_LT(race.peak, 32767);  // never clipped

  const fs::path quiet = test::MakeTempDir("orvane-muted");
  {
    platform::PreferenceStore prefs = platform::PreferenceStore::OpenInDataDir(quiet);
    prefs.SetString("settings", R"({"IsAudioMuted":true,"IsVibrateMuted":false})");
    prefs.SetString("settings_hash", "null");
    ASSERT_TRUE(prefs.Save());
  }
  const Heard muted = PlayOneRace(quiet);
  ASSERT_EQ(muted.exitCode, 0) << muted.output;
  // Without this an empty or missing file would also pass as silent.
  EXPECT_GT(muted.seconds, 15.0);
  EXPECT_EQ(muted.peak, 0);

  fs::remove_all(loud);
  fs::remove_all(quiet);
}

}  // namespace
}  // namespace orvane::app
