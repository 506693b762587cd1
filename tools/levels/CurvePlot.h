#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::levels {

// One level on the difficulty curve: how long its proof races and how many perturbed replays
// of it finished, as the tolerance command measured.
struct CurvePoint {
  int Level = 0;
  int FinishStep = 0;
  int Finished = 0;
  int Runs = 0;
  float Share() const { return Runs > 0 ? static_cast<float>(Finished) / static_cast<float>(Runs) : 0.0f; }
};

// The difficulty curve for the level docs: `orvane-levels tolerance --all | orvane-levels curve
// --out F.png` reads the tolerance command's lines, takes each proof's finish step, draws
// tolerance and race length per level and prints the table the docs show.
class CurvePlot {
 public:
  // The tolerance lines of text joined with the proofs under assetsDir; error names what is missing.
  static std::vector<CurvePoint> Read(const std::filesystem::path& assetsDir, const std::string& toleranceText,
                                      std::string* error);
  // Markdown rows, one per level: level, finish step, seconds, finished of runs, percent.
  static std::string Table(const std::vector<CurvePoint>& points);
  // Empty on success, else why the picture could not be made.
  static std::string Render(const std::vector<CurvePoint>& points, const std::filesystem::path& file);
  // The command: reads standard input, writes the picture, prints the table and the averages.
  static int Command(const std::filesystem::path& assetsDir, const std::filesystem::path& file);
};

}  // namespace orvane::levels
