/*
 * Checks the envelope by stepping through it sample by sample, and the WAV writer by reading a
 * tiny file back and comparing fields at fixed byte offsets.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/Harness.h"

namespace orvane::platform::synth {
namespace {

TEST(Synth, EnvelopesStartAndEndAtSilenceWithoutJumps) {
  const double attack = 0.01, decay = 0.2, length = 0.5;
  EXPECT_EQ(Envelope(0.0, attack, decay, length), 0.0);
  EXPECT_EQ(Envelope(length, attack, decay, length), 0.0);
  // Starts from the value at time 0, so the very first step is held to the limit as well.
  double previous = 0.0;
  for (int i = 1; i < Samples(length); ++i) {
    const double v = Envelope(static_cast<double>(i) / SampleRate, attack, decay, length);
    EXPECT_LT(std::abs(v - previous), 0.01) << "at sample " << i;
    previous = v;
  }
}

TEST(Synth, WavFilesCarryTheSamplesAsSixteenBitMono) {
  const std::filesystem::path dir = test::MakeTempDir("orvane-wav");
  const std::filesystem::path file = dir / "three.wav";
  ASSERT_EQ(WriteWav(file, {0.0f, 1.0f, -1.0f}, 22050), "");
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header, then three samples of two bytes each.
  ASSERT_EQ(bytes.size(), 44u + 6u);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  // Copying the bytes avoids reading through a pointer that may not be aligned for the type.
  auto u16 = [&](std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  auto u32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  EXPECT_EQ(u16(22), 1);  // channels
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u16(34), 16);  // bits
  EXPECT_EQ(u32(40), 6u);
  // The samples start at byte 44, so 1.0 is at 46 and -1.0 at 48. Full scale is the same size both
  // ways, and -32768 is not used for -1.0.
  EXPECT_EQ(static_cast<std::int16_t>(u16(46)), 32767);
  EXPECT_EQ(static_cast<std::int16_t>(u16(48)), -32767);
  // The folder doesn't exist, so the write must fail and return a message; an empty string means
  // success.
  EXPECT_NE(WriteWav(dir / "missing" / "x.wav", {0.0f}, 22050), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvane::platform::synth
