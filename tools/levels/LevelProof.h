#pragma once

#include <filesystem>
#include <string>

#include "InputTrace.h"
#include "platform/io/IoResult.h"

namespace orvane::levels {

// The replay that shows a level can be finished: what the finger does, in physics steps from
// the start, with the weakest car. Kept beside the level as Levels/Level<N>.proof.json.
struct LevelProof {
  static constexpr int Format = 1;

  int Level = 0;
  int CarId = 0;
  float StepSeconds = 0.02f;
  // The level file the proof was found on; a different file needs a new solve.
  std::string LevelSha256;
  InputTrace Trace;
  int FinishStep = 0;
  // Share of runs with every press and release moved by up to three steps that still finished.
  float Tolerance = -1.0f;

  std::string ToJson() const;
  static platform::IoResult<LevelProof> Parse(const std::string& text);

  static std::filesystem::path LevelFile(const std::filesystem::path& levelsDir, int level);
  static std::filesystem::path ProofFile(const std::filesystem::path& levelsDir, int level);
};

// Small file helpers of the tool.
std::string ReadText(const std::filesystem::path& file, bool* ok = nullptr);
bool WriteText(const std::filesystem::path& file, const std::string& text, std::string* error = nullptr);

}  // namespace orvane::levels
