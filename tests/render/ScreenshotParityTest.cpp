/*
 * Boots the game on a harness with fake services, brings it to a chosen screen, draws it
 * headlessly and fails when its mean difference from a stored PNG exceeds a limit. A table pairs
 * each picture name with a setup function, and one parameterised test runs every entry on its own
 * fresh harness. Setup boots first, because the helpers reach controllers through a global
 * instance that is null until then. A separate test runs the level tool as a child process and
 * compares the sheet it writes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "boot/ControllerManager.h"
#include "boot/SceneLoadingController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "profile/UserController.h"
#include "race/GameplayController.h"
#include "render/RenderTestSupport.h"
#include "scenes/GameplayScene.h"
#include "scenes/MainMenuBuilder.h"
#include "services/AdvertisementController.h"
#include "support/Harness.h"
#include "support/fakes/FakeAdMediation.h"
#include "ui/menus/EndGamePage.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

// The screens the docs show, set up the same way each run (fixed clock, fakes), drawn through the
// renderer and held against pictures of the same screens kept in tests/render/reference. The
// pictures may differ by anti-aliasing and rounding, not by fog, colours or where text sits.
//   ORVANE_WRITE_REFERENCES=DIR  writes the pictures there instead of comparing
//   ORVANE_SHOT_DIR=DIR          also keeps the pictures drawn (e.g. to remake docs/)
constexpr double MaxMeanDifference = 2.0;

// Dereferences the global instance unchecked, so call it only once the game has booted; BootToMenu
// tests the instance for null first in the same condition.
UserController& Users() { return *ControllerManager::Instance->UserController; }

void BootToMenu(Harness& h) {
  h.Boot();
  ASSERT_TRUE(h.RunUntil([] { return ControllerManager::Instance != nullptr && Users().IsUserRegistered(); }, 2.0));
  // The game seeds its generator from the clock; the same draws each run here (coin bursts,
  // the multiplier needle, debris).
  h.runtime().random().InitState(20261225);
  // The fog density's A/B segment comes from a per-install draw: the default fog here.
  Users().SetFogDensityAbStatus(0);
  ASSERT_TRUE(h.RunUntil(
      [&] { return h.InScene(GameplaySceneName) && h.runtime().FindObjectOfType<GameplayController>() != nullptr; },
      5.0));
  // A dark overlay still active would tint the picture, so wait until it is inactive; having none
  // counts as gone.
  platform::Image* dark = ControllerManager::Instance->SceneLoadingController->DarkImage;
  ASSERT_TRUE(h.RunUntil([&] { return dark == nullptr || !dark->gameObject().activeInHierarchy(); }, 2.0));
}

void OpenEndPage(Harness& h, bool passed, int level, int picks, int flips, double seconds) {
  BootToMenu(h);
  auto& ads = *ControllerManager::Instance->AdvertisementController;
  // Both ads must be loaded before the page is shown, as the page may wait for an interstitial.
  // With auto-close off, that ad stays up until the loop below closes it.
  ASSERT_TRUE(h.RunUntil([&] { return ads.IsRewardedVideoLoaded() && ads.IsInterstitialLoaded(); }, 5.0));
  h.Ads().SetAutoClose(false);
  if (platform::GameObject* menu = h.Find("MenuCanvas")) menu->SetActive(false);
  EndGamePage& page = *h.runtime().FindObjectOfType<GameplayController>(true)->EndGamePage;
  Users().SetLevel(level);
  Users().SetGold(1250);
  page.ShowEndGamePage(passed, level, 1234, picks, flips, 0, 0, [] {});
  // The condition also acts: each poll closes the interstitial if the page is waiting for it, then
  // asks whether the page has opened.
  ASSERT_TRUE(h.RunUntil(
      [&] {
        if (page.IsWaitingForInterstitial()) h.Ads().CloseInterstitial();
        return page.IsOpen();
      },
      2.0));
  h.Seconds(seconds);
}

// The name is both the PNG's base name and, with dashes replaced, the test's name. The setup
// function receives a harness that has not booted.
struct Shot {
  const char* name;
  std::function<void(Harness&)> setUp;
};

const Shot Shots[] = {
    {"menu-main",
     [](Harness& h) {
       BootToMenu(h);
       h.Seconds(1.0);
     }},
    {"menu-garage",
     [](Harness& h) {
       BootToMenu(h);
       Users().SetGold(3000);
       ASSERT_TRUE(h.Click(MainMenuBuilder::GarageTabPath));
       h.Seconds(1.0);
     }},
    {"race",
     [](Harness& h) {
       // Ad fill is switched off before booting, so the setting already holds for requests made
       // during the boot.
       h.Ads().SetInterstitialFill(false);
       h.Ads().SetRewardedFill(false);
       BootToMenu(h);
       h.Frames(2);
       ASSERT_TRUE(h.Click("MenuCanvas/TapToPlay/TapToPlayButton"));
       // The touch is never released, so the picture shows the race after 2.5 seconds of holding.
       h.Touch(true);
       h.Seconds(2.5);
     }},
    {"endpage-won", [](Harness& h) { OpenEndPage(h, true, 7, 7, 3, 6.3); }},
    {"endpage-failed", [](Harness& h) { OpenEndPage(h, false, 4, 3, 1, 4.6); }},
    {"reward-page", [](Harness& h) { OpenEndPage(h, true, 5, 4, 2, 7.0); }},
};

class ScreenshotParity : public ::testing::TestWithParam<Shot> {};

TEST_P(ScreenshotParity, MatchesTheReferencePicture) {
  const Shot& shot = GetParam();
  Harness h;
  shot.setUp(h);
  // A failed ASSERT in a setup helper returns from that helper only, so the test has to stop
  // itself here.
  if (HasFatalFailure()) return;
  const auto& input = h.runtime().Get<platform::Input>();
  const int width = std::max(1, input.screenWidth());
  const int height = std::max(1, input.screenHeight());
  const render::Picture drawn = RenderPicture(h.runtime(), width, height);
  ASSERT_EQ(drawn.width, width);
  const std::string file = std::string(shot.name) + ".png";
  if (const char* dir = std::getenv("ORVANE_SHOT_DIR")) {
    EXPECT_EQ(drawn.SavePng(fs::path(dir) / file), "");
  }
  // Returns before any reference is loaded, so this mode works for a screen that has none yet. The
  // target folder must exist, or SavePng reports an error.
  if (const char* dir = std::getenv("ORVANE_WRITE_REFERENCES")) {
    EXPECT_EQ(drawn.SavePng(fs::path(dir) / file), "");
    return;
  }
  render::Picture reference;
  ASSERT_EQ(render::Picture::LoadPng(fs::path(ORVANE_SOURCE_DIR) / "tests/render/reference" / file, reference), "");
  ASSERT_EQ(reference.width, drawn.width);
  ASSERT_EQ(reference.height, drawn.height);
  EXPECT_LE(render::MeanDifference(drawn, reference), MaxMeanDifference) << shot.name;
}

INSTANTIATE_TEST_SUITE_P(DocsScreens, ScreenshotParity, ::testing::ValuesIn(Shots),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names: "menu-main" runs as "menu_main", while its file stays
                           // menu-main.png.
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The level tool's side view, as docs/level-proofs.md shows it.
TEST(ContactSheetParity, MatchesTheReferencePicture) {
  const fs::path dir = MakeTempDir("orvane-sheet");
  const fs::path out = dir / "levels-contact-sheet.png";
  const std::string command = "'" + (fs::path(ORVANE_BINARY_DIR) / "orvane-levels").string() +
                              "' render 10 20 30 40 50 60 70 80 90 100 110 120 --out '" + out.string() + "' >/dev/null 2>&1";
  // On POSIX, system() returns a wait status, not the exit code, hence the macros. The tool's
  // output is discarded, so the failure message gives the command to run by hand.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  render::Picture drawn, reference;
  ASSERT_EQ(render::Picture::LoadPng(out, drawn), "");
  if (const char* keep = std::getenv("ORVANE_SHOT_DIR")) {
    EXPECT_EQ(drawn.SavePng(fs::path(keep) / out.filename()), "");
  }
  ASSERT_EQ(render::Picture::LoadPng(fs::path(ORVANE_SOURCE_DIR) / "tests/render/reference" / out.filename(), reference), "");
  EXPECT_LE(render::MeanDifference(drawn, reference), MaxMeanDifference);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace orvane::test
