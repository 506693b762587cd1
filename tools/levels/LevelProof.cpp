/*
 * Stores a level's proof as JSON and reads it back, refusing one whose presses break InputTrace's
 * minimum gap. ToJson and Parse share the member names, so a renamed key has to change in both.
 * The text helpers at the end serve level files as well as proofs.
 */
#include "LevelProof.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace orvane::levels {

using Json = nlohmann::ordered_json;

std::string LevelProof::ToJson() const {
  Json j;
  j["Format"] = Format;
  j["Level"] = Level;
  j["Car"] = CarId;
  j["StepSeconds"] = StepSeconds;
  j["LevelSha256"] = LevelSha256;
  j["FinishStep"] = FinishStep;
  // A negative Tolerance means none was measured: the member is left out and Parse gives -1 again.
  // Otherwise two decimals are kept: 0.8542 becomes round(85.42) = 85 and is stored as 0.85.
  if (Tolerance >= 0) j["Tolerance"] = static_cast<double>(std::round(Tolerance * 100.0f)) / 100.0;
  Json presses = Json::array();
  for (const Press& p : Trace.Presses()) presses.push_back(Json::array({p.Down, p.Up}));
  j["Presses"] = presses;
  // One press per line keeps diffs of re-solved proofs readable.
  std::string out = "{\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += "  " + Json(it.key()).dump() + ": ";
    if (it.key() == "Presses") {
      out += "[";
      for (std::size_t i = 0; i < it.value().size(); ++i) {
        out += (i == 0 ? "\n    " : ",\n    ") + it.value()[i].dump();
      }
      out += it.value().empty() ? "]" : "\n  ]";
    } else {
      out += it.value().dump();
    }
  }
  out += "\n}\n";
  return out;
}

platform::IoResult<LevelProof> LevelProof::Parse(const std::string& text) {
  using Result = platform::IoResult<LevelProof>;
  // With exceptions off, bad syntax gives a discarded value instead of a throw; the try below is
  // for missing or wrongly typed members.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Result::Failure("not a JSON object");
  LevelProof proof;
  try {
    if (j.value("Format", 0) != Format) return Result::Failure("unknown proof format");
    // Level and Presses must be present, since at() throws without them. A missing Format reads as
    // 0 and is refused; the other members fall back to defaults.
    proof.Level = j.at("Level").get<int>();
    proof.CarId = j.value("Car", 0);
    proof.StepSeconds = j.value("StepSeconds", 0.02f);
    proof.LevelSha256 = j.value("LevelSha256", std::string());
    proof.FinishStep = j.value("FinishStep", 0);
    proof.Tolerance = j.value("Tolerance", -1.0f);
    std::vector<Press> presses;
    for (const Json& p : j.at("Presses")) {
      if (!p.is_array() || p.size() != 2) return Result::Failure("a press is not [down, up]");
      presses.push_back({p[0].get<int>(), p[1].get<int>()});
    }
    proof.Trace = InputTrace(std::move(presses));
  } catch (const std::exception& e) {
    return Result::Failure(std::string("bad proof: ") + e.what());
  }
  if (std::string why = proof.Trace.CheckPlayable(); !why.empty()) return Result::Failure("not playable: " + why);
  return Result::Success(std::move(proof));
}

std::filesystem::path LevelProof::LevelFile(const std::filesystem::path& levelsDir, int level) {
  return levelsDir / ("Level" + std::to_string(level) + ".json");
}

std::filesystem::path LevelProof::ProofFile(const std::filesystem::path& levelsDir, int level) {
  return levelsDir / ("Level" + std::to_string(level) + ".proof.json");
}

std::string ReadText(const std::filesystem::path& file, bool* ok) {
  std::ifstream in(file, std::ios::binary);
  if (ok) *ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const std::filesystem::path& file, const std::string& text, std::string* error) {
  std::error_code ec;
  // The error is not looked at here: without the folder, opening the temporary file fails and that
  // is reported.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      if (error) *error = "cannot write " + temp.string();
      return false;
    }
  }
  // The temporary file sits beside the target, and the rename replaces an existing file, so a
  // failure up to here leaves the earlier text in place.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace orvane::levels
