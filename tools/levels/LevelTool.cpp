/*
 * Runs the level tool's command line. Run takes the command, ParseOptions fills the members that
 * the commands read, and one command method prints its report and returns the exit code: 0 for
 * success, 1 when the work failed, 2 for a wrong call. Solve, Verify and Tolerance hand
 * ParallelRunner a function that returns one line of text per level. Their totals come from
 * searching those lines for marks such as ": solved", ": ok" or "; DIFFERS", so a line's wording
 * and the search for it must change together.
 */
#include "LevelTool.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "CurvePlot.h"
#include "DrivePolicy.h"
#include "LevelDesigner.h"
#include "LevelProof.h"
#include "LevelText.h"
#include "ParallelRunner.h"
#include "ProofSolver.h"
#include "RaceSession.h"
#include "TrackRenderer.h"
#include "app/AssetLocator.h"
#include "platform/io/Crypto.h"
#include "race/LevelParser.h"
#include "scenes/CarTemplates.h"

namespace orvane::levels {

namespace {

// The steady clock does not jump when the system time is set, so a measured span cannot turn
// negative.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr const char* UsageText =
    "usage: orvane-levels COMMAND [LEVELS] [options]   (LEVELS: numbers or ranges like 10-20)\n"
    "  generate [N...]          write Levels/Level<N>.json from the seeded design (all 122 by default)\n"
    "  solve N... | --all       search an input trace that finishes each level; store it as its proof\n"
    "  verify [N...]            replay every stored proof through the race; fails naming the level\n"
    "  tolerance N... | --all   replay each proof with presses and releases moved by up to 3 steps\n"
    "  render N... --out F.png  draw a side view of the tracks (several: a contact sheet)\n"
    "  drive N...               play levels with plain driving (hold on the ground, lift in the air)\n"
    "  curve --out F.png        plot tolerance lines read on stdin and each proof's race length\n"
    "options:\n"
    "  --assets DIR     the game's assets folder (default: found like the game finds it)\n"
    "  --jobs J         worker processes for solve, verify and tolerance (default 1)\n"
    "  --seed S         design seed for generate (default the shipped one)\n"
    "  --variant V      generate: another draw of the given levels (0 = the first)\n"
    "  --budget B       solve: races the search may run per level (default 4000)\n"
    "  --runs R         tolerance: perturbed runs per level (default 20, the measure proofs store)\n"
    "  --allow-missing  verify: a level without a proof is reported but does not fail\n"
    "  --out FILE       render: the picture to write\n"
    "  --write          tolerance: store what was measured in each proof\n"
    "  --car C          drive: another car than the weakest\n"
    "  --trace          drive: print the car every 5 steps\n"
    "  --hold A:B       drive: finger down from step A to B (--lift A:B: up)\n";

}  // namespace

// An empty problem means the help was asked for: the text goes to stdout with exit code 0.
// Otherwise both the problem and the text go to stderr with exit code 2.
int LevelTool::Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "orvane-levels: %s\n", problem.c_str());
  std::fputs(UsageText, problem.empty() ? stdout : stderr);
  return problem.empty() ? 0 : 2;
}

namespace {

// A whole decimal number and nothing else ("5x", "", "+5" and out-of-range values are refused).
std::optional<long long> WholeNumber(std::string_view text) {
  long long value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') return std::nullopt;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars stops at the first character it cannot use, so ptr short of end catches "5x", and
  // ec catches values out of range. A leading minus is accepted, so callers must check the lower
  // bound themselves.
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

}  // namespace

// Reads the arguments from index first on; Run passes 1 to skip the command. Options and levels
// may come in any order. The first problem is printed and ends the parse with false. A repeated
// option keeps its last value, while level numbers, --hold and --lift add up.
bool LevelTool::ParseOptions(std::size_t first) {
  // Returns false so that a caller can print the problem and leave in one statement.
  auto fail = [](const std::string& problem) {
    std::fprintf(stderr, "orvane-levels: %s\n", problem.c_str());
    return false;
  };
  // A whole number in [low, high] for the option `name`.
  auto number = [&](const std::string& name, const std::string& text, long long low, long long high, long long& out) {
    auto n = WholeNumber(text);
    if (!n || *n < low || *n > high) {
      // The largest int as the upper bound stands for no limit and is worded that way: --budget 0
      // is told "from 1 up", --jobs 300 "from 1 to 256".
      return fail(name + " wants a whole number from " + std::to_string(low) +
                  (high == std::numeric_limits<int>::max() ? " up" : " to " + std::to_string(high)) + " (got '" + text +
                  "')");
    }
    out = *n;
    return true;
  };
  constexpr long long AnyInt = std::numeric_limits<int>::max();
  for (std::size_t i = first; i < _args.size(); ++i) {
    const std::string& a = _args[i];
    std::string v;
    // Moves i on to the option's value, which the loop then skips. The value is taken whatever it
    // looks like, even with a leading dash. The reference a still names the option afterwards, so
    // later messages can quote it.
    auto value = [&]() {
      if (i + 1 >= _args.size()) return fail(a + " needs a value");
      v = _args[++i];
      return true;
    };
    long long n = 0;
    if (a == "--assets") {
      if (!value()) return false;
      _assets = v;
    } else if (a == "--out") {
      if (!value()) return false;
      _out = v;
    } else if (a == "--seed") {
      if (!value()) return false;
      try {
        std::size_t used = 0;
        // Base 0 lets the prefix choose the base, so 0x1F reads as 31.
        _seed = std::stoull(v, &used, 0);
        // stoull stops quietly at trailing text and wraps a negative number round to a large one,
        // so both are refused here. The throw joins stoull's own errors in the catch below.
        if (used != v.size() || v.find('-') != std::string::npos) throw std::invalid_argument(v);
      } catch (const std::exception&) {
        return fail("--seed wants a whole number, decimal or 0x hexadecimal (got '" + v + "')");
      }
    } else if (a == "--jobs") {
      if (!value() || !number(a, v, 1, 256, n)) return false;
      _jobs = static_cast<int>(n);
    } else if (a == "--runs") {
      if (!value() || !number(a, v, 1, 100000, n)) return false;
      _runs = static_cast<int>(n);
    } else if (a == "--budget") {
      if (!value() || !number(a, v, 1, AnyInt, n)) return false;
      _budget = static_cast<int>(n);
    } else if (a == "--trace") {
      _trace = true;
    } else if (a == "--write") {
      _write = true;
    } else if (a == "--hold" || a == "--lift") {
      // --hold FROM:TO forces the finger down over those steps, --lift up.
      if (!value()) return false;
      // "120:180" splits into 120 and 180; without a colon both parts stay empty and the check
      // below refuses the value.
      const auto colon = v.find(':');
      auto from = colon == std::string::npos ? std::nullopt : WholeNumber(std::string_view(v).substr(0, colon));
      auto to = colon == std::string::npos ? std::nullopt : WholeNumber(std::string_view(v).substr(colon + 1));
      // FROM is at least 0 and below TO, and TO fits an int, so both casts below keep their
      // values.
      if (!from || !to || *from < 0 || *to <= *from || *to > AnyInt) {
        return fail(a + " wants FROM:TO, physics steps with FROM below TO, like 120:180 (got '" + v + "')");
      }
      // The last field is true for finger down and false for finger up. Drive hands the whole list
      // to its DrivePolicy.
      _overrides.push_back({static_cast<int>(*from), static_cast<int>(*to), a == "--hold"});
    } else if (a == "--variant") {
      if (!value() || !number(a, v, 0, AnyInt, n)) return false;
      _variant = static_cast<int>(n);
    } else if (a == "--car") {
      // The highest car number follows the list of designs, so a design added there is accepted
      // here without a change.
      const int last = static_cast<int>(CarTemplates::Designs().size()) - 1;
      if (!value() || !number(a, v, 0, last, n)) return false;
      _car = static_cast<int>(n);
    } else if (a == "--allow-missing") {
      _allowMissing = true;
    } else if (a == "--all") {
      _all = true;
    } else if (!a.empty() && a[0] != '-') {
      // N or A-B
      const auto dash = a.find('-');
      const std::string_view text(a);
      // A lone number becomes a range of one level. "10-20" gives 10 and 20, while "10-" leaves an
      // empty second part, which WholeNumber refuses.
      auto from = WholeNumber(dash == std::string::npos ? text : text.substr(0, dash));
      auto to = dash == std::string::npos ? from : WholeNumber(text.substr(dash + 1));
      if (!from || !to) return fail("'" + a + "' is neither a level number nor a range like 10-20");
      if (*to < *from) return fail("the range " + a + " is empty; put the lower number first");
      // With the range in order, checking its two ends covers every level between them. It happens
      // before the loop below, so a huge range is refused before anything is added.
      for (long long level : {*from, *to}) {
        if (level < 1 || level > LevelDesigner::LevelCount) {
          return fail("there is no level " + std::to_string(level) + " (1 to " +
                      std::to_string(LevelDesigner::LevelCount) + ")");
        }
      }
      // Order and duplicates are kept: "5 4-6" gives 5, 4, 5, 6.
      for (long long level = *from; level <= *to; ++level) _levels.push_back(static_cast<int>(level));
    } else {
      return fail("unknown option " + a);
    }
  }
  return true;
}

// Checks go from cheap to costly: help needs nothing else, the options are read before the assets
// folder is searched for, and the command's name is matched last. An unknown command with a bad
// option is therefore told about the option first.
int LevelTool::Run(const char* argv0, const std::vector<std::string>& args) {
  _args = args;
  if (_args.empty()) return Usage("no command");
  const std::string command = _args[0];
  if (command == "help" || command == "--help" || command == "-h") return Usage("");
  // ParseOptions has already printed the problem, so only the exit code is left to give.
  if (!ParseOptions(1)) return 2;
  if (_assets.empty()) {
    auto found = app::AssetLocator::Find(app::AssetLocator::Inputs::FromProcess(argv0));
    if (!found) {
      std::fprintf(stderr, "orvane-levels: no assets folder found; pass --assets DIR\n");
      return 2;
    }
    _assets = *found;
  }
  // One clear error instead of a line per level; generate makes its own folder.
  std::error_code ec;
  // The overload with an error code gives false for a path that cannot be examined, instead of
  // throwing.
  if (command != "generate" && !std::filesystem::is_directory(_assets / "Levels", ec)) {
    std::fprintf(stderr, "orvane-levels: %s holds no Levels folder; is it the game's assets folder?\n",
                 _assets.string().c_str());
    return 2;
  }
  if (command == "generate") return Generate();
  if (command == "solve") return Solve();
  if (command == "verify") return Verify();
  if (command == "tolerance") return Tolerance();
  if (command == "render") return Render();
  if (command == "drive") return Drive();
  if (command == "curve") return CurvePlot::Command(_assets, _out);
  return Usage("unknown command " + command);
}

// Writes the levels one after another and stops at the first failure, so files written before it
// stay. The Levels folder, if absent, is made by WriteText.
int LevelTool::Generate() {
  // A _seed of 0 selects the default seed.
  LevelDesigner designer(_seed != 0 ? _seed : LevelDesigner::DefaultSeed);
  std::vector<int> levels = _levels;
  if (levels.empty()) {
    for (int n = 1; n <= LevelDesigner::LevelCount; ++n) levels.push_back(n);
  }
  const auto dir = _assets / "Levels";
  for (int n : levels) {
    // Design takes a negative variant as the level's shipped draw; 0 and up pick that draw for
    // each level in the list.
    LevelDesign design = designer.Design(n, _variant);
    const std::string text = LevelText::Format(design.Document);
    // What is written must read back as the game reads it.
    auto parsed = LevelParser::Parse(text, "Levels/Level" + std::to_string(n));
    // This comes before WriteText, so a design the parser refuses never replaces the file on disk.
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
    std::printf("Level%d: %.0f m, target %.0f s, aims at %.0f%% (expects %.0f%%), %zu pieces, %d flip spots: %s\n", n,
                design.Notes.Length, design.Notes.TargetSeconds, design.Plan.Target * 100.0f,
                design.Plan.Predicted * 100.0f, design.Document.Pieces.size(), design.Notes.FlipSpots,
                features.c_str());
  }
  return 0;
}

// Races each listed level once under DrivePolicy. A level that fails to load is printed and
// skipped, so it lowers the finished count and the exit code becomes 1.
int LevelTool::Drive() {
  int finished = 0;
  for (int n : _levels) {
    const auto start = std::chrono::steady_clock::now();
    // A new policy for each level keeps one race's state out of the next. The controller refers to
    // it, so the policy has to outlive the RunLevel call.
    DrivePolicy policy(_overrides);
    Controller controller = [&policy, this](const CarState& s) {
      const bool down = policy(s);
      // The first steps are shown one by one and then every fifth: 0, 1, 2, 3, 4, 5, 10, 15. The
      // policy was asked before this, so the row shows the decision made from that same state.
      if (_trace && (s.Step % 5 == 0 || s.Step < 5)) {
        std::printf("%5d x %7.2f y %6.2f angle %7.1f v %6.2f %6.2f contacts %d air %3d %s\n", s.Step, s.Position.x,
                    s.Position.y, s.Angle, s.Velocity.x, s.Velocity.y, s.Contacts, s.AirSteps, down ? "down" : "");
      }
      return down;
    };
    RaceSetup setup;
    setup.CarId = _car;
    RaceResult r = RaceSession::RunLevel(_assets, n, controller, setup);
    if (!r.Error.empty()) {
      std::printf("Level%d: FAILED, %s\n", n, r.Error.c_str());
      continue;
    }
    std::printf("Level%d: %s at step %d (x %.1f of max %.1f), coins %d, keys %d, flips %d  [%.2f s]\n", n,
                OutcomeName(r.Outcome), r.Steps, r.EndX, r.MaxX, r.Coins, r.Keys, r.Rotations, SecondsSince(start));
    if (r.Finished()) ++finished;
  }
  std::printf("%d of %zu finished\n", finished, _levels.size());
  return finished == static_cast<int>(_levels.size()) ? 0 : 1;
}

// Numbers that were given win, even beside --all; an empty list becomes levels 1 to LevelCount.
// Solve and Tolerance insist on --all before they come here with an empty list, while Verify does
// not.
std::vector<int> LevelTool::LevelsOrAll() const {
  std::vector<int> levels = _levels;
  if (levels.empty()) {
    for (int n = 1; n <= LevelDesigner::LevelCount; ++n) levels.push_back(n);
  }
  return levels;
}

// Each level's job reads the level file, searches, and writes the proof itself, so one unsolved
// level does not hold back the others' proofs. Only the line of text comes back, and the report is
// printed after Map has returned.
int LevelTool::Solve() {
  if (_levels.empty() && !_all) return Usage("solve wants level numbers or --all");
  const std::vector<int> levels = LevelsOrAll();
  const auto dir = _assets / "Levels";
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> lines = ParallelRunner::Map(levels, _jobs, [&](int n) -> std::string {
    const auto began = std::chrono::steady_clock::now();
    bool ok = false;
    const std::string text = ReadText(LevelProof::LevelFile(dir, n), &ok);
    if (!ok) return "Level" + std::to_string(n) + ": UNSOLVED, no level file";
    ProofSolver::Options options;
    // Without a positive _budget the solver's own MaxRaces stays in force.
    if (_budget > 0) options.MaxRaces = _budget;
    SolveResult solved = ProofSolver(_assets, n, options).Solve();
    char timing[64];
    std::snprintf(timing, sizeof timing, "%d races, %.1f s", solved.Races, SecondsSince(began));
    if (!solved.Solved) return "Level" + std::to_string(n) + ": UNSOLVED, " + solved.Detail + " (" + timing + ")";
    LevelProof proof;
    proof.Level = n;
    // The car is stored with the trace because the presses only fit the car they were found with;
    // VerifyOne and Tolerance race with this number.
    proof.CarId = options.CarId;
    // The hash covers the file's bytes as ReadText gives them. VerifyOne hashes the same way, so
    // even a change of layout alone shows as a changed level.
    proof.LevelSha256 = platform::Crypto::Sha256Hex(text);
    proof.Trace = solved.Trace;
    proof.FinishStep = solved.FinishStep;
    proof.Tolerance = solved.Tolerance;
    std::string error;
    // This line lacks the ": solved" mark, so a proof that was found but could not be written
    // counts as unsolved.
    if (!WriteText(LevelProof::ProofFile(dir, n), proof.ToJson(), &error))
      return "Level" + std::to_string(n) + ": " + error;
    char line[256];
    // Steps become seconds at 0.02 s each: step 1250 prints as 25.00 s.
    std::snprintf(
        line, sizeof line, "Level%d: solved, finishes at step %d (%.2f s), %zu presses, tolerance %.0f%% (%s)", n,
        solved.FinishStep, solved.FinishStep * 0.02, solved.Trace.Presses().size(), solved.Tolerance * 100.0f, timing);
    return line;
  });
  int unsolved = 0;
  for (const std::string& line : lines) {
    std::printf("%s\n", line.c_str());
    // The search is case-sensitive, so ": UNSOLVED" does not match.
    if (line.find(": solved") == std::string::npos) ++unsolved;
  }
  std::printf("%zu of %zu solved in %.1f s\n", levels.size() - static_cast<std::size_t>(unsolved), levels.size(),
              SecondsSince(start));
  return unsolved == 0 ? 0 : 1;
}

// Checks one level and returns its report line. The files and the proof's level number are checked
// first, then the trace has to finish from both start modes; the first failure ends the check.
// Verify sorts the lines by ": MISSING" and ": ok", so these marks must stay.
std::string LevelTool::VerifyOne(int n) const {
  const auto dir = _assets / "Levels";
  const std::string name = "Level" + std::to_string(n);
  bool ok = false;
  const std::string proofText = ReadText(LevelProof::ProofFile(dir, n), &ok);
  if (!ok) return name + ": MISSING, no proof " + LevelProof::ProofFile(dir, n).filename().string();
  auto proof = LevelProof::Parse(proofText);
  if (!proof) return name + ": FAILED, the proof cannot be read: " + proof.error;
  // Catches a proof stored under another level's file name before its presses are raced on the
  // wrong track.
  if (proof.value.Level != n) return name + ": FAILED, the proof is for level " + std::to_string(proof.value.Level);
  const std::string levelText = ReadText(LevelProof::LevelFile(dir, n), &ok);
  if (!ok) return name + ": FAILED, no level file";
  std::string note;
  // A changed level is only noted, since the replay decides whether the proof still holds. A proof
  // without a hash has nothing to compare.
  if (!proof.value.LevelSha256.empty() && proof.value.LevelSha256 != platform::Crypto::Sha256Hex(levelText)) {
    note = " (the level file changed since the proof was found)";
  }
  int finishStep = 0;
  int settledStep = 0;
  for (StartMode mode : {StartMode::Frozen, StartMode::Settled}) {
    RaceSetup setup;
    setup.CarId = proof.value.CarId;
    setup.Start = mode;
    // Gives at least 6000 steps, which is 120 s, and more for a long proof: one that finishes at
    // step 5800 gets 6300. The margin leaves room for a start mode that finishes later than the
    // stored step.
    setup.MaxSteps = std::max(6000, proof.value.FinishStep + 500);
    RaceResult r = RaceSession::RunLevel(_assets, n, RaceSession::Replay(proof.value.Trace), setup);
    const char* start = mode == StartMode::Frozen ? "waiting frozen" : "settled on the track";
    if (!r.Error.empty()) return name + ": FAILED, " + r.Error;
    if (!r.Finished()) {
      char line[256];
      std::snprintf(line, sizeof line, ": FAILED, the proof %s at step %d (x %.1f) with the car %s",
                    OutcomeName(r.Outcome), r.Steps, r.EndX, start);
      return name + line + note;
    }
    (mode == StartMode::Frozen ? finishStep : settledStep) = r.Steps;
  }
  // The game's first race of a session starts settled, every later one frozen: both are named.
  char line[160];
  std::snprintf(line, sizeof line, ": ok, finishes at step %d (%.2f s), settled on the track at step %d (%.2f s)",
                finishStep, finishStep * 0.02, settledStep, settledStep * 0.02);
  return name + line + note;
}

// Missing and failed levels are counted apart because --allow-missing excuses only the missing
// ones.
int LevelTool::Verify() {
  const std::vector<int> levels = LevelsOrAll();
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> lines = ParallelRunner::Map(levels, _jobs, [this](int n) { return VerifyOne(n); });
  int failed = 0;
  int missing = 0;
  std::string missingList;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The crash mark does not name the level, so the name comes from levels at the same index;
    // this relies on Map returning its lines in the order of its input. The conditional makes a
    // temporary string, which the const reference keeps alive for the loop body.
    const std::string& line = lines[i] == ParallelRunner::Crashed
                                  ? "Level" + std::to_string(levels[i]) + ": FAILED, the replay crashed"
                                  : lines[i];
    std::printf("%s\n", line.c_str());
    if (line.find(": MISSING") != std::string::npos) {
      ++missing;
      missingList += " " + std::to_string(levels[i]);
    } else if (line.find(": ok") == std::string::npos) {
      // Whatever is neither missing nor ok counts as failed, so a line with new wording cannot
      // pass unnoticed.
      ++failed;
    }
  }
  std::printf("%zu proofs replayed, %d failed, %d missing%s%s in %.1f s\n",
              levels.size() - static_cast<std::size_t>(missing), failed, missing, missing ? ":" : "",
              missingList.c_str(), SecondsSince(start));
  // A failure decides the exit code first. With none failed and three missing, the code is 0 with
  // --allow-missing and 1 without it.
  if (failed > 0) return 1;
  return missing > 0 && !_allowMissing ? 1 : 0;
}

// Measures how well each proof stands up to shifted presses and compares the share with the stored
// one. A proof that cannot be measured, or one that differs and is not rewritten, makes the exit
// code 1.
int LevelTool::Tolerance() {
  if (_levels.empty() && !_all) return Usage("tolerance wants level numbers or --all");
  const std::vector<int> levels = LevelsOrAll();
  const auto dir = _assets / "Levels";
  // The proof's stored Tolerance is defined by ProofSolver::ProofTolerance; with the default run
  // count this measures exactly that and holds the stored value to it.
  const int runs = _runs > 0 ? _runs : ProofSolver::ToleranceRuns;
  const bool storedMeasure = runs == ProofSolver::ToleranceRuns;
  const std::vector<std::string> lines = ParallelRunner::Map(levels, _jobs, [&](int n) -> std::string {
    const std::string name = "Level" + std::to_string(n);
    bool ok = false;
    const std::string text = ReadText(LevelProof::ProofFile(dir, n), &ok);
    if (!ok) return name + ": FAILED, no proof " + LevelProof::ProofFile(dir, n).filename().string();
    auto proof = LevelProof::Parse(text);
    if (!proof) return name + ": FAILED, the proof cannot be read: " + proof.error;
    RaceSetup setup;
    setup.CarId = proof.value.CarId;
    // A level that does not load would be measured on a stand-in track.
    const RaceResult plain = RaceSession::RunLevel(_assets, n, RaceSession::Replay(proof.value.Trace), setup);
    if (!plain.Error.empty()) return name + ": FAILED, " + plain.Error;
    ProofSolver::Options options;
    options.CarId = proof.value.CarId;
    ProofSolver solver(_assets, n, options);
    // The general call needs the run count, spread and seed spelled out; ProofTolerance takes just
    // the trace.
    const float share = storedMeasure ? solver.ProofTolerance(proof.value.Trace)
                                      : solver.Tolerance(proof.value.Trace, runs, ProofSolver::ToleranceSpread,
                                                         ProofSolver::ToleranceSeed(n));
    char line[256];
    // The share times the run count gives back the number of finished runs. Rounding matters: 0.85
    // of 20 should print 17 even when the float product falls just below it.
    std::snprintf(line, sizeof line,
                  "%s: %d of %d runs with presses and releases moved by up to %d steps finish (%.0f%%)", name.c_str(),
                  static_cast<int>(std::lround(share * static_cast<float>(runs))), runs, ProofSolver::ToleranceSpread,
                  share * 100.0f);
    std::string out = line;
    // A share from another number of runs is not the measure that proofs store, so it is neither
    // compared nor written, even with --write.
    if (!storedMeasure) return out;
    const float stored = proof.value.Tolerance;
    // Compared in whole percent because ToJson keeps two decimals: a measured 0.8542 and a stored
    // 0.85 both give 85. A stored -1 gives -100, which matches no share.
    if (std::lround(stored * 100.0f) == std::lround(share * 100.0f)) return out + ", as the proof stores";
    if (_write) {
      // Works on a copy in which only Tolerance changes, so the trace, the car and the level's
      // hash go back as they were read.
      LevelProof updated = proof.value;
      updated.Tolerance = share;
      std::string error;
      if (!WriteText(LevelProof::ProofFile(dir, n), updated.ToJson(), &error)) return name + ": FAILED, " + error;
      return out + ", stored (was " +
             (stored < 0 ? std::string("none") : std::to_string(std::lround(stored * 100.0f)) + "%") + ")";
    }
    return out + "; DIFFERS, the proof stores " +
           (stored < 0 ? std::string("none") : std::to_string(std::lround(stored * 100.0f)) + "%") +
           " (--write stores the measured value)";
  });
  int failed = 0;
  for (const std::string& line : lines) {
    std::printf("%s\n", line.c_str());
    // A stored value that was just rewritten carries neither mark and so counts as a success.
    if (line.find(": FAILED") != std::string::npos || line.find("; DIFFERS") != std::string::npos) ++failed;
  }
  return failed == 0 ? 0 : 1;
}

// Both the levels and --out are required, as neither has a default here. All listed levels go to
// the renderer in one call and end up in one file.
int LevelTool::Render() {
  if (_levels.empty()) return Usage("render wants level numbers");
  if (_out.empty()) return Usage("render wants --out FILE.png");
  const std::string error = TrackRenderer::Render(_assets, _levels, _out);
  // The renderer reports success as an empty string.
  if (!error.empty()) {
    std::fprintf(stderr, "orvane-levels: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", _out.string().c_str());
  return 0;
}

}  // namespace orvane::levels
