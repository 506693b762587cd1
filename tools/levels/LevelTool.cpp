#include "LevelTool.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "DrivePolicy.h"
#include "LevelDesigner.h"
#include "LevelProof.h"
#include "RaceSession.h"
#include "app/AssetLocator.h"
#include "race/LevelParser.h"

namespace orvane::levels {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr const char* UsageText =
    "usage: orvane-levels COMMAND [LEVELS] [options]\n"
    "  generate [N...]          write Levels/Level<N>.json from the seeded design (all 122 by default)\n"
    "  solve N... | --all       search an input trace that finishes each level; store it as its proof\n"
    "  verify [N...]            replay every stored proof through the race; fails naming the level\n"
    "  tolerance N...           replay each proof with presses and releases moved by up to 3 steps\n"
    "  render N --out FILE.png  draw a side view of the track (several N: a contact sheet)\n"
    "  drive N...               play levels with plain driving (hold on the ground, lift in the air)\n"
    "options:\n"
    "  --assets DIR   the game's assets folder (default: found like the game finds it)\n"
    "  --seed S       design seed for generate (default the shipped one)\n"
    "  --jobs J       worker processes for solve, verify and tolerance (default 1)\n"
    "  --runs R       perturbed runs per level for tolerance (default 50)\n"
    "  --out FILE     output picture for render\n";

}  // namespace

int LevelTool::Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "orvane-levels: %s\n", problem.c_str());
  std::fputs(UsageText, problem.empty() ? stdout : stderr);
  return problem.empty() ? 0 : 2;
}

bool LevelTool::ParseOptions(std::size_t first) {
  for (std::size_t i = first; i < _args.size(); ++i) {
    const std::string& a = _args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= _args.size()) return false;
      out = _args[++i];
      return true;
    };
    std::string v;
    try {
      if (a == "--assets") {
        if (!value(v)) return false;
        _assets = v;
      } else if (a == "--out") {
        if (!value(v)) return false;
        _out = v;
      } else if (a == "--seed") {
        if (!value(v)) return false;
        _seed = std::stoull(v, nullptr, 0);
      } else if (a == "--jobs") {
        if (!value(v)) return false;
        _jobs = std::max(1, std::stoi(v));
      } else if (a == "--runs") {
        if (!value(v)) return false;
        _runs = std::max(1, std::stoi(v));
      } else if (a == "--budget") {
        if (!value(v)) return false;
        _budget = std::max(1, std::stoi(v));
      } else if (a == "--all") {
        _all = true;
      } else if (!a.empty() && a[0] != '-') {
        // N or A-B
        const auto dash = a.find('-');
        if (dash != std::string::npos) {
          const int from = std::stoi(a.substr(0, dash));
          const int to = std::stoi(a.substr(dash + 1));
          for (int n = from; n <= to; ++n) _levels.push_back(n);
        } else {
          _levels.push_back(std::stoi(a));
        }
      } else {
        std::fprintf(stderr, "orvane-levels: unknown option %s\n", a.c_str());
        return false;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "orvane-levels: %s wants a number\n", a.c_str());
      return false;
    }
  }
  for (int n : _levels) {
    if (n < 1 || n > LevelDesigner::LevelCount) {
      std::fprintf(stderr, "orvane-levels: there is no level %d (1 to %d)\n", n, LevelDesigner::LevelCount);
      return false;
    }
  }
  return true;
}

int LevelTool::Run(const char* argv0, const std::vector<std::string>& args) {
  _args = args;
  if (_args.empty()) return Usage("no command");
  const std::string command = _args[0];
  if (command == "help" || command == "--help" || command == "-h") return Usage("");
  if (!ParseOptions(1)) return 2;
  if (_assets.empty()) {
    auto found = app::AssetLocator::Find(app::AssetLocator::Inputs::FromProcess(argv0));
    if (!found) {
      std::fprintf(stderr, "orvane-levels: no assets folder found; pass --assets DIR\n");
      return 2;
    }
    _assets = *found;
  }
  if (command == "generate") return Generate();
  if (command == "solve") return Solve();
  if (command == "verify") return Verify();
  if (command == "tolerance") return Tolerance();
  if (command == "render") return Render();
  if (command == "drive") return Drive();
  return Usage("unknown command " + command);
}

int LevelTool::Generate() {
  LevelDesigner designer(_seed != 0 ? _seed : LevelDesigner::DefaultSeed);
  std::vector<int> levels = _levels;
  if (levels.empty()) {
    for (int n = 1; n <= LevelDesigner::LevelCount; ++n) levels.push_back(n);
  }
  const auto dir = _assets / "Levels";
  for (int n : levels) {
    LevelDesign design = designer.Design(n);
    const std::string text = LevelParser::ToJson(design.Document);
    // What is written must read back as the game reads it.
    auto parsed = LevelParser::Parse(text, "Levels/Level" + std::to_string(n));
    if (!parsed) {
      std::fprintf(stderr, "Level%d: the design does not parse: %s\n", n, parsed.error.c_str());
      return 1;
    }
    std::string error;
    if (!WriteText(LevelProof::LevelFile(dir, n), text, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::string features;
    for (const auto& f : design.Notes.Features) features += (features.empty() ? "" : " ") + f;
    std::printf("Level%d: %.0f m, target %.0f s, %zu pieces, %d flip spots: %s\n", n, design.Notes.Length,
                design.Notes.TargetSeconds, design.Document.Pieces.size(), design.Notes.FlipSpots, features.c_str());
  }
  return 0;
}

int LevelTool::Drive() {
  int finished = 0;
  for (int n : _levels) {
    const auto start = std::chrono::steady_clock::now();
    RaceResult r = RaceSession::RunLevel(_assets, n, DrivePolicy().AsController());
    std::printf("Level%d: %s at step %d (x %.1f of max %.1f), coins %d, keys %d, flips %d  [%.2f s]\n", n,
                r.Error.empty() ? OutcomeName(r.Outcome) : r.Error.c_str(), r.Steps, r.EndX, r.MaxX, r.Coins, r.Keys,
                r.Rotations, SecondsSince(start));
    if (r.Finished()) ++finished;
  }
  std::printf("%d of %zu finished\n", finished, _levels.size());
  return finished == static_cast<int>(_levels.size()) ? 0 : 1;
}

int LevelTool::Solve() { return Usage("solve is not built yet"); }
int LevelTool::Verify() { return Usage("verify is not built yet"); }
int LevelTool::Tolerance() { return Usage("tolerance is not built yet"); }
int LevelTool::Render() { return Usage("render is not built yet"); }

}  // namespace orvane::levels
