/*
 * Checks the command line parser with tables of argument lists, each next to the options or the
 * error it should give. Parse takes the environment as a plain value, so the tests need not change
 * real variables, and its result holds the options, an error and a help flag. Errors are matched
 * by a fragment, which leaves the wording around it free. The remaining tests cover the usage
 * text, the sentence describing a headless run and the choice of the data folder.
 */
#include <gtest/gtest.h>

#include "app/OptionsParser.h"

namespace orvane::app {
namespace {

// The first field is XDG_DATA_HOME, unset here, and the second is HOME, so the data folder is
// derived from HOME.
const OptionsParser::Environment kHomeOnly{std::nullopt, std::string("/home/player")};

TEST(OptionsParserTest, GoodLines) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
    bool headless;
    std::optional<long long> frames;
    std::optional<std::string> screenshot;
    std::optional<int> autoplay;
    std::string dataDir;
  };
  const std::string home = "/home/player/.local/share/orvane-drive";
  // An empty {} in an optional column means the option must stay unset. The first row, with no
  // arguments, fixes the defaults; the next two show that a value may follow a space or an equals
  // sign and that x or X parts the sizes.
  const Case cases[] = {
      {{}, 450, 975, false, {}, {}, {}, home},
      {{"--window", "1080x2340"}, 1080, 2340, false, {}, {}, {}, home},
      {{"--window=720X1280"}, 720, 1280, false, {}, {}, {}, home},
      {{"--headless", "--frames", "120", "--screenshot", "/tmp/a.png"}, 450, 975, true, 120, "/tmp/a.png", {}, home},
      {{"--autoplay=3", "--headless"}, 450, 975, true, {}, {}, 3, home},
      {{"--data-dir", "/tmp/d"}, 450, 975, false, {}, {}, {}, "/tmp/d"},
      // The last of a repeated option wins.
      {{"--frames", "5", "--frames", "7"}, 450, 975, false, 7, {}, {}, home},
  };
  for (const Case& c : cases) {
    auto r = OptionsParser::Parse(c.args, kHomeOnly);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.helpRequested);
    EXPECT_EQ(r.options.windowWidth, c.width);
    EXPECT_EQ(r.options.windowHeight, c.height);
    EXPECT_EQ(r.options.headless, c.headless);
    EXPECT_EQ(r.options.frames, c.frames);
    // Presence is compared first, because the result holds a path and the table a string; the text
    // is compared only when the row has one.
    EXPECT_EQ(r.options.screenshot.has_value(), c.screenshot.has_value());
    if (c.screenshot) {
      EXPECT_EQ(r.options.screenshot->string(), *c.screenshot);
    }
    // Optionals compare as a whole, so an unset one equals only another unset one.
    EXPECT_EQ(r.options.autoplay, c.autoplay);
    EXPECT_EQ(r.options.dataDir.string(), c.dataDir);
  }
}

// Asking for a screenshot does not by itself turn this on.
TEST(OptionsParserTest, DrawEveryFrameIsOffUnlessAsked) {
  EXPECT_FALSE(OptionsParser::Parse({"--headless", "--screenshot", "a.png"}, kHomeOnly).options.drawEveryFrame);
  EXPECT_TRUE(
      OptionsParser::Parse({"--headless", "--draw-every-frame", "--screenshot", "a.png"}, kHomeOnly).options.drawEveryFrame);
}

TEST(OptionsParserTest, BadLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // "needs" answers a value that is absent or empty, "wants" one that is malformed or out of
  // range. "12abc" begins with a good number, so the whole text has to be read, and the 23 nines
  // do not fit a long long, so overflow has to be refused too.
  const Case cases[] = {
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"level3"}, "unexpected argument 'level3'"},
      {{"--window"}, "--window needs a value"},
      {{"--window", "450"}, "--window wants"},
      {{"--window", "450x"}, "--window wants"},
      {{"--window", "0x975"}, "--window wants"},
      {{"--window", "-450x975"}, "--window wants"},
      {{"--window", "450x975x2"}, "--window wants"},
      {{"--window", "99999x975"}, "--window wants"},
      {{"--frames", "0"}, "--frames wants"},
      {{"--frames", "ten"}, "--frames wants"},
      {{"--frames", "12abc"}, "--frames wants"},
      {{"--frames", "99999999999999999999999"}, "--frames wants"},
      {{"--autoplay", "-1"}, "--autoplay wants"},
      {{"--autoplay"}, "--autoplay needs a value"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--screenshot", ""}, "--screenshot needs a file name"},
      {{"--screenshot", "shot.jpg"}, "--screenshot writes PNG pictures"},
      {{"--screenshot", "shot"}, "--screenshot writes PNG pictures"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--draw-every-frame=1"}, "--draw-every-frame takes no value"},
      {{"--level", "0"}, "--level wants"},
      {{"--level", "twelve"}, "--level wants"},
      {{"--level"}, "--level needs a value"},
      {{"--race-strip", "strip.jpg"}, "--race-strip writes PNG pictures"},
      {{"--race-strip="}, "--race-strip needs a file name"},
      {{"--race-strip", "strip.png", "--autoplay", "3"}, "--race-strip shows one race"},
  };
  for (const Case& c : cases) {
    auto r = OptionsParser::Parse(c.args, kHomeOnly);
    EXPECT_FALSE(r.ok()) << c.mentions;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

// A race strip is one race played by the bot with no window, whatever else the line says.
TEST(OptionsParserTest, ARaceStripIsOneHeadlessRaceOfTheChosenLevel) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> level;
  };
  // The first row gives neither --headless nor --autoplay, yet both must come out set. Saying
  // --autoplay 1 as well is allowed because it agrees with a single race, while 3 is refused in
  // the table of bad lines. "s.PNG" shows that the ending is matched without regard to case.
  const Case cases[] = {
      {{"--race-strip", "docs/race-strip.png"}, {}},
      {{"--race-strip=s.png", "--level", "61", "--autoplay", "1"}, 61},
      {{"--level=200", "--headless", "--race-strip", "s.PNG"}, 200},
  };
  for (const Case& c : cases) {
    auto r = OptionsParser::Parse(c.args, kHomeOnly);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.autoplay, 1);
    EXPECT_TRUE(r.options.raceStrip.has_value());
    EXPECT_EQ(r.options.level, c.level);
    EXPECT_FALSE(r.options.screenshot.has_value());
  }
  EXPECT_EQ(OptionsParser::Parse({"--level", "7"}, kHomeOnly).options.headless, false) << "a level alone opens the window";
}

TEST(OptionsParserTest, HelpWinsAndUsageListsEveryOption) {
  // The other option is valid, so this shows that help is reported even beside a normal request.
  auto r = OptionsParser::Parse({"--frames", "3", "--help"}, kHomeOnly);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.helpRequested);
  // Help needs no data folder.
  EXPECT_TRUE(OptionsParser::Parse({"--help"}, {}).helpRequested);
  const std::string usage = OptionsParser::Usage("orvane");
  // The names include their placeholders, so the usage text must also show which options take a
  // value.
  for (const char* option :
       {"--help", "--window WxH", "--data-dir DIR", "--headless", "--frames N", "--screenshot FILE", "--autoplay N",
        "--draw-every-frame", "--level N", "--race-strip FILE"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// Every headless run says how it will end; the open-ended one says that only Ctrl-C ends it.
TEST(OptionsParserTest, AHeadlessRunSaysHowItEnds) {
  struct Case {
    std::optional<int> autoplay;
    std::optional<long long> frames;
    std::string says;
  };
  // The rows cover singular and plural, both limits together, and neither. With 3 levels and 600
  // frames the sentence has to name both, since either can end the run.
  const Case cases[] = {
      {1, {}, "the bot plays 1 level, then the game quits"},
      {3, 600, "the bot plays 3 levels, for at most 600 frames, then the game quits"},
      {{}, 1, "the game runs 1 frame of 1/60 s, then quits"},
      {{}, {}, "until it is stopped (Ctrl-C)"},
  };
  for (const Case& c : cases) {
    // Filled in by hand without Parse, so the text is tested apart from the parsing rules.
    AppOptions o;
    o.headless = true;
    o.autoplay = c.autoplay;
    o.frames = c.frames;
    EXPECT_NE(OptionsParser::DescribeHeadlessRun(o).find(c.says), std::string::npos)
        << OptionsParser::DescribeHeadlessRun(o);
  }
}

TEST(OptionsParserTest, DataDirFollowsTheEnvironment) {
  using Env = OptionsParser::Environment;
  struct Case {
    Env env;
    std::optional<std::string> expected;
  };
  // An absolute XDG_DATA_HOME gets the game's folder directly below it; HOME gets .local/share in
  // between. With neither variable there is no default at all.
  const Case cases[] = {
      {Env{std::string("/xdg"), std::string("/home/p")}, "/xdg/orvane-drive"},
      // Relative or empty XDG_DATA_HOME is not valid and falls back to HOME.
      {Env{std::string("rel/dir"), std::string("/home/p")}, "/home/p/.local/share/orvane-drive"},
      {Env{std::string(""), std::string("/home/p")}, "/home/p/.local/share/orvane-drive"},
      {Env{std::nullopt, std::nullopt}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto dir = OptionsParser::DefaultDataDir(c.env);
    // Stops the test on a mismatch, so the expected value is known to be set when it is
    // dereferenced below.
    ASSERT_EQ(dir.has_value(), c.expected.has_value());
    if (dir) {
      EXPECT_EQ(dir->string(), *c.expected);
    }
  }
  // With no default folder an empty command line is an error, and the message must name the option
  // that helps. Giving that option is then enough, even with no environment.
  auto r = OptionsParser::Parse({}, Env{});
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("--data-dir"), std::string::npos);
  EXPECT_TRUE(OptionsParser::Parse({"--data-dir", "/tmp/x"}, Env{}).ok());
}

}  // namespace
}  // namespace orvane::app
