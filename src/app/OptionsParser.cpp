/*
 * Turns command-line words into AppOptions, or into a message saying what is wrong with them.
 * Parse first splits each word into a name and an optional value, then checks and stores it. Rules
 * that involve several options, and the default data folder, wait until all words are read. The
 * environment is passed in as a value, so the main Parse depends only on its arguments.
 * DescribeHeadlessRun and Usage build text for the player.
 */
#include "app/OptionsParser.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace orvane::app {

namespace {

// Accepts only text that is a number from end to end. Signs are refused by hand because from_chars
// would take a minus; "12a" fails as ptr stops before the end, and a number too big for T fails
// through ec.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// width and height are written only when both sides are good, so a refused value leaves them as
// they were. "800X600" gives 800 and 600; "800x600x2" fails because "600x2" is not a whole number.
bool ParseWindow(std::string_view text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto w = ParseWhole<int>(text.substr(0, x));
  auto h = ParseWhole<int>(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > OptionsParser::MaxWindowSide || *h > OptionsParser::MaxWindowSide) {
    return false;
  }
  width = *w;
  height = *h;
  return true;
}

// Options that take a value; the rest are flags.
bool TakesValue(std::string_view name) {
  // Parse dereferences the value of each option named here without a further check, so a new
  // option with a value must be added to this list as well as to the chain in Parse.
  return name == "--window" || name == "--data-dir" || name == "--frames" || name == "--screenshot" ||
         name == "--autoplay" || name == "--level" || name == "--race-strip";
}

}  // namespace

// An unset variable leaves its field empty. DefaultDataDir treats that the same as a variable set
// to an empty text.
OptionsParser::Environment OptionsParser::Environment::FromProcess() {
  Environment env;
  if (const char* v = std::getenv("XDG_DATA_HOME")) env.xdgDataHome = v;
  if (const char* v = std::getenv("HOME")) env.home = v;
  return env;
}

// With XDG_DATA_HOME "/data" the result is "/data/orvane-drive"; with "data" it falls through to
// HOME. Nothing is returned when neither can be used.
std::optional<std::filesystem::path> OptionsParser::DefaultDataDir(const Environment& env) {
  // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
  if (env.xdgDataHome && !env.xdgDataHome->empty() && std::filesystem::path(*env.xdgDataHome).is_absolute()) {
    return std::filesystem::path(*env.xdgDataHome) / "orvane-drive";
  }
  if (env.home && !env.home->empty()) return std::filesystem::path(*env.home) / ".local" / "share" / "orvane-drive";
  return std::nullopt;
}

OptionsParser::Result OptionsParser::Parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args, Environment::FromProcess());
}

// The first bad word ends the parse, and the options read before it stay in the result, so check
// ok() before using them. A repeated option overwrites the earlier one: --frames 5 --frames 9
// gives 9.
OptionsParser::Result OptionsParser::Parse(const std::vector<std::string>& args, const Environment& env) {
  Result result;
  AppOptions& o = result.options;
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string name(arg);
    std::optional<std::string> value;
    if (arg.starts_with("--")) {
      // Only the first equals sign splits, so --data-dir=a=b gives the folder "a=b".
      if (auto eq = arg.find('='); eq != std::string_view::npos) {
        name = std::string(arg.substr(0, eq));
        value = std::string(arg.substr(eq + 1));
      }
    } else {
      return fail("unexpected argument '" + name + "'");
    }

    if (TakesValue(name)) {
      if (!value) {
        if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
        // The next word is the value whatever it looks like, even with leading dashes; the
        // increment keeps the loop from reading it again as an option.
        value = args[++i];
      }
    } else if (value) {
      return fail("option " + name + " takes no value");
    }

    if (name == "--help") {
      result.helpRequested = true;
    } else if (name == "--headless") {
      o.headless = true;
    } else if (name == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (name == "--window") {
      if (!ParseWindow(*value, o.windowWidth, o.windowHeight)) {
        return fail("--window wants WIDTHxHEIGHT in pixels, each 1.." + std::to_string(MaxWindowSide) + " (got '" +
                    *value + "')");
      }
    } else if (name == "--data-dir") {
      if (value->empty()) return fail("--data-dir needs a folder");
      o.dataDir = *value;
    } else if (name == "--frames") {
      auto n = ParseWhole<long long>(*value);
      if (!n || *n < 1) return fail("--frames wants a whole number of at least 1 (got '" + *value + "')");
      o.frames = *n;
    } else if (name == "--screenshot" || name == "--race-strip") {
      if (value->empty()) return fail(name + " needs a file name");
      // The picture is always PNG; another extension would name it falsely.
      std::string extension = std::filesystem::path(*value).extension().string();
      // Lower-casing lets "SHOT.PNG" pass. The cast to unsigned char is needed because tolower is
      // undefined for negative char values.
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (extension != ".png") {
        return fail(name + " writes PNG pictures; give a file name ending in .png (got '" + *value + "')");
      }
      (name == "--screenshot" ? o.screenshot : o.raceStrip) = std::filesystem::path(*value);
    } else if (name == "--level") {
      auto n = ParseWhole<int>(*value);
      if (!n || *n < 1) return fail("--level wants a whole level number, at least 1 (got '" + *value + "')");
      o.level = *n;
    } else if (name == "--autoplay") {
      auto n = ParseWhole<int>(*value);
      if (!n || *n < 1) return fail("--autoplay wants a whole number of levels, at least 1 (got '" + *value + "')");
      o.autoplay = *n;
    } else {
      return fail("unknown option '" + name + "'");
    }
  }

  // Help returns before the data folder is worked out, so it also works when neither variable is
  // set.
  if (result.helpRequested) return result;
  // Checked after the loop so that --autoplay may stand before or after --race-strip.
  if (o.raceStrip) {
    // The strip is of one race, played by the bot with no window.
    if (o.autoplay && *o.autoplay != 1) return fail("--race-strip shows one race; leave out --autoplay or give 1");
    o.headless = true;
    o.autoplay = 1;
  }
  // A folder given with --data-dir wins, and the environment is then not looked at.
  if (o.dataDir.empty()) {
    auto dir = DefaultDataDir(env);
    if (!dir)
      return fail(
          "cannot tell where to keep the game's data (neither XDG_DATA_HOME nor HOME is set); use --data-dir DIR");
    o.dataDir = *dir;
  }
  return result;
}

std::string OptionsParser::DescribeHeadlessRun(const AppOptions& o) {
  auto plural = [](long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // The order of these tests matters. Both limits together come first, and the race strip comes
  // before plain autoplay because Parse sets autoplay to 1 for a strip. Autoplay 3 with frames 1
  // reads "the bot plays 3 levels, for at most 1 frame, then the game quits".
  if (o.autoplay && o.frames) {
    return "the bot plays " + plural(*o.autoplay, "level", "levels") + ", for at most " +
           plural(*o.frames, "frame", "frames") + ", then the game quits";
  }
  if (o.raceStrip) return "the bot plays one level for the race strip, then the game quits";
  if (o.autoplay) return "the bot plays " + plural(*o.autoplay, "level", "levels") + ", then the game quits";
  if (o.frames) return "the game runs " + plural(*o.frames, "frame", "frames") + " of 1/60 s, then quits";
  return "headless with neither --frames nor --autoplay: the game runs at 60 frames a second with nobody playing "
         "until it is stopped (Ctrl-C)";
}

// The option names, the window size and the data folder are written out by hand here, so a change
// in Parse or DefaultDataDir needs the same change in this text. An empty program name becomes
// "orvane".
std::string OptionsParser::Usage(std::string_view program) {
  std::string p(program.empty() ? "orvane" : program);
  return "Usage: " + p +
         " [options]\n"
         "\n"
         "Hold the left mouse button, a touch or the space bar to drive.\n"
         "\n"
         "Options:\n"
         "  --help             show this help and exit\n"
         "  --window WxH       window size in pixels (default 450x975, portrait)\n"
         "  --data-dir DIR     where the game keeps its data\n"
         "                     (default $XDG_DATA_HOME/orvane-drive or ~/.local/share/orvane-drive)\n"
         "  --headless         no window; fixed 1/60 s frames, as fast as possible with\n"
         "                     --frames or --autoplay, else at 60 a second until Ctrl-C\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  write the last frame as a PNG file (works with no display)\n"
         "  --draw-every-frame headless: draw every frame, not only the screenshot's\n"
         "  --autoplay N       let the bot play N levels, one line per race\n"
         "  --level N          start at level N (written into the player record)\n"
         "  --race-strip FILE  headless: the bot plays one level; write its start, a climb,\n"
         "                     an air spin, a coin run and the finish side by side as a PNG\n";
}

}  // namespace orvane::app
