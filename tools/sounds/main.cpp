// orvane-sounds: writes every clip the game synthesises to DIR/<id>.wav, to listen to and measure.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/Synth.h"
#include "race/RaceSounds.h"
#include "services/SoundBank.h"

int main(int argc, char** argv) {
  using namespace orvane;
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: orvane-sounds DIR   (writes DIR/<clip>.wav for every game clip)\n");
    // argc is 2 here only when --help was given, so help exits 0 and a wrong argument count exits
    // 2.
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // Missing parents are created too, and a directory that already exists leaves ec clear.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "orvane-sounds: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  int failures = 0;
  // The braced list compiles only while both Clips() return the same type.
  for (const auto* bank : {&SoundBank::Clips(), &RaceSounds::Clips()}) {
    for (const auto& recipe : bank->Recipes()) {
      const std::filesystem::path file = dir / (std::string(recipe.id) + ".wav");
      const std::string error =
          platform::synth::WriteWav(file, bank->Samples(recipe.id), platform::synth::SampleRate);
      if (!error.empty()) {
        std::fprintf(stderr, "orvane-sounds: %s\n", error.c_str());
        ++failures;
        // A failed clip doesn't stop the rest: stdout lists just the files written, and a single
        // failure makes the exit status 1.
        continue;
      }
      std::printf("%s\n", file.string().c_str());
    }
  }
  return failures == 0 ? 0 : 1;
}
