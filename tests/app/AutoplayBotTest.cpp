#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "boot/ControllerManager.h"
#include "levels/LevelProof.h"
#include "levels/RaceSession.h"
#include "platform/core/GameObject.h"
#include "platform/io/PreferenceStore.h"
#include "profile/UserController.h"
#include "support/Harness.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "ui/popups/PopupController.h"

namespace orvane::app {
namespace {

using test::Harness;
using test::HarnessOptions;

// Plays `races` races of the real game from the menu's play control to the end page and back,
// each driven by its level's stored proof. Returns the bot's lines.
std::vector<std::string> Autoplay(Harness& h, int races) {
  std::vector<std::string> lines;
  platform::GameObject* object = h.runtime().CreateObject("AutoplayBot");
  h.runtime().DontDestroyOnLoad(object);
  auto& bot = object->AddComponent<AutoplayBot>();
  bot.Configure(races, [&lines](const std::string& line) { lines.push_back(line); });
  // Generous: a race, its end page and the menu take well under two minutes of game time.
  for (int frame = 0; frame < races * 120 * 60 && !bot.Done(); ++frame) {
    bot.BeforeFrame();
    h.Frames(1);
  }
  EXPECT_TRUE(bot.Done());
  EXPECT_FALSE(bot.Stalled());
  return lines;
}

// The proofs are found and checked on a bare race; here the shipped proof of the first level wins
// it through the whole game: menu, race flow, end page.
TEST(AutoplayBot, AFreshStartWinsTheFirstLevelWithItsProof) {
  Harness h;
  h.Boot();
  const std::vector<std::string> lines = Autoplay(h, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("race 1: level 1 won"), std::string::npos) << lines[0];
  // The race's own time is the proof's (812 steps of 0.02 s); the end page comes on top.
  EXPECT_NE(lines[0].find(" won in 16.24 s ("), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" s with the end page, "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" s of wall time); gold "), std::string::npos) << lines[0];
  EXPECT_EQ(ControllerManager::Instance->UserController->GetLevel(), 2);
}

// A window of any shape plays the portrait game: the play control and the end page's controls
// are on screen and the bot gets through, as a player would.
TEST(AutoplayBot, WindowsOfAnyShapePlayTheFirstLevel) {
  for (auto [width, height] : {std::pair{975, 450}, std::pair{600, 800}}) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    Harness h(HarnessOptions::Screen(width, height));
    h.Boot();
    const std::vector<std::string> lines = Autoplay(h, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("race 1: level 1 won"), std::string::npos) << lines[0];
  }
}

// A late level, with its moving pieces and speed gates, wins the same way.
TEST(AutoplayBot, ALateLevelWinsWithItsProofThroughTheGame) {
  const std::filesystem::path dir = test::MakeTempDir("orvane-autoplay");
  {
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
    ControllerManager::Instance->UserController->SetLevel(117);
  }
  {
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    const std::vector<std::string> lines = Autoplay(h, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("race 1: level 117 won"), std::string::npos) << lines[0];
  }
  std::filesystem::remove_all(dir);
}

// The level tool's own replay of a level's proof: where it finishes, in seconds as the bot says.
std::string ToolFinish(int level, levels::StartMode start) {
  const std::filesystem::path assets = std::filesystem::path(ORVANE_SOURCE_DIR) / "assets";
  auto proof = levels::LevelProof::Parse(levels::ReadText(levels::LevelProof::ProofFile(assets / "Levels", level)));
  EXPECT_TRUE(proof.ok()) << proof.error;
  levels::RaceSetup setup;
  setup.CarId = proof.value.CarId;
  setup.Start = start;
  const levels::RaceResult r =
      levels::RaceSession::RunLevel(assets, level, levels::RaceSession::Replay(proof.value.Trace), setup);
  EXPECT_TRUE(r.Finished()) << "level " << level << ": " << levels::OutcomeName(r.Outcome);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", r.Steps * 0.02);
  return seconds;
}

// On tracks with moving pieces a car that starts a hair apart runs another race, so the game has
// to start each race exactly as the level tool checks it: the first race of a session after the
// car settled on the menu, the next one after the end page with the car waiting frozen. Both
// finish at the tool's step through the whole game.
TEST(AutoplayBot, RacesOnTracksWithMoversFinishAtTheLevelToolsStep) {
  for (int first : {71, 89}) {
    SCOPED_TRACE(::testing::Message() << "from level " << first);
    const std::filesystem::path dir = test::MakeTempDir("orvane-autoplay");
    {
      Harness h(HarnessOptions::InDir(dir));
      h.Boot();
      ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
      ControllerManager::Instance->UserController->SetLevel(first);
    }
    {
      Harness h(HarnessOptions::InDir(dir));
      h.Boot();
      const std::vector<std::string> lines = Autoplay(h, 2);
      ASSERT_EQ(lines.size(), 2u);
      const std::pair<int, levels::StartMode> races[] = {{first, levels::StartMode::Settled},
                                                         {first + 1, levels::StartMode::Frozen}};
      for (std::size_t i = 0; i < 2; ++i) {
        const auto [level, start] = races[i];
        const std::string won = "race " + std::to_string(i + 1) + ": level " + std::to_string(level) + " won in " +
                                ToolFinish(level, start) + " s (";
        EXPECT_NE(lines[i].find(won), std::string::npos) << won << "\n" << lines[i];
      }
    }
    std::filesystem::remove_all(dir);
  }
}

// Winning level 8 brings up the rating prompt: the bot declines it, the race flow goes on to the
// end page, the prompt's crash line is written and the game is not marked as rated.
TEST(AutoplayBot, DeclinesTheRatingPromptAfterTheLevelEightWin) {
  const std::filesystem::path dir = test::MakeTempDir("orvane-autoplay");
  {
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene"); }, 5.0));
    ControllerManager::Instance->UserController->SetLevel(8);
  }
  {
    Harness h(HarnessOptions::InDir(dir));
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.Analytics().HasPendingCheck(); }, 5.0));
    h.Analytics().CompleteDependencyCheck(platform::AnalyticsDependencyStatus::Available);
    const std::vector<std::string> lines = Autoplay(h, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("race 1: level 8 won"), std::string::npos) << lines[0];
    const std::vector<std::string>& crash = h.Analytics().CrashLines();
    EXPECT_EQ(std::count(crash.begin(), crash.end(), "ShowRateUsPopup"), 1);
    EXPECT_FALSE(h.Prefs().HasKey("IsGameRated"));
    EXPECT_TRUE(ControllerManager::Instance->UserController->IsRateUsRequestedCurrentSession);
    EXPECT_EQ(ControllerManager::Instance->UserController->GetLevel(), 10);
  }
  std::filesystem::remove_all(dir);
}

// A dialog left open over the menu does not stop the bot: it closes it and plays on.
TEST(AutoplayBot, ClosesADialogOverTheMenu) {
  Harness h;
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.InScene("GameplayScene") && h.Find("PopupCanvas") != nullptr; }, 5.0));
  h.Frames(30);
  ControllerManager::Instance->PopupController->ShowSettingsPopup();
  h.Frames(2);
  ASSERT_TRUE(ControllerManager::Instance->PopupController->IsPopupActive());
  const std::vector<std::string> lines = Autoplay(h, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(ControllerManager::Instance->PopupController->IsPopupActive());
}

}  // namespace
}  // namespace orvane::app
