#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "boot/ControllerManager.h"
#include "boot/SceneLoadingController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "profile/UserController.h"
#include "race/Car.h"
#include "race/GameplayController.h"
#include "race/LevelController.h"
#include "platform/ui/UiQuery.h"
#include "scenes/EndPageBuilder.h"
#include "scenes/GameplayScene.h"
#include "race/flow/FlowLevels.h"
#include "support/Harness.h"
#include "support/fakes/FakeAdMediation.h"
#include "ui/menus/EndGamePage.h"

namespace orvane::test {

inline constexpr const char* TapToPlayPath = "MenuCanvas/TapToPlay/TapToPlayButton";

// The whole game booted headlessly into the gameplay scene at a chosen player level (on the
// fixture levels unless a test sets up another scene), played
// the way a player does: tap to play, hold to drive, continue on the end page. Each step
// answers whether it got where it should.
struct FlowBoot {
  // Replaces the gameplay scene; by default the normal scene playing the fixture levels.
  platform::SceneBuilder gameplayScene = {};
  // Changes the player record before the gameplay scene opens.
  std::function<void(UserController&)> prepare = {};
};

class FlowSession {
 public:
  FlowSession() : _levelsDir(MakeTempDir("orvane-flow-levels")) {
    for (std::size_t i = 0; i < FlowLevels.size(); ++i) {
      std::ofstream(_levelsDir / ("Level" + std::to_string(i + 1) + ".json")) << FlowLevels[i];
    }
    for (int id = static_cast<int>(FlowLevels.size()) + 1; id <= LevelController::MAX_LEVEL; ++id) {
      std::ofstream(_levelsDir / ("Level" + std::to_string(id) + ".json")) << FlatLevel(id);
    }
  }
  ~FlowSession() {
    std::error_code ec;
    std::filesystem::remove_all(_levelsDir, ec);
  }
  FlowSession(const FlowSession&) = delete;
  FlowSession& operator=(const FlowSession&) = delete;

  // The fixture levels' folder, for scenes a test sets up itself.
  const std::filesystem::path& LevelsDir() const { return _levelsDir; }
  GameplaySceneOptions Options() const {
    GameplaySceneOptions options;
    options.levelsDir = _levelsDir;
    return options;
  }

  bool BootAt(int level, FlowBoot boot = {}) {
    // No ads: nothing stands between a race and its end page.
    h.Ads().SetInterstitialFill(false);
    h.Ads().SetRewardedFill(false);
    h.Boot();
    h.runtime().scenes().RegisterScene(
        GameplaySceneName, boot.gameplayScene ? std::move(boot.gameplayScene) : GameplaySceneBuilder(Options()));
    if (!h.RunUntil([] { return ControllerManager::Instance != nullptr && Users().IsUserRegistered(); }, 2.0)) {
      return false;
    }
    Users().SetLevel(level);
    if (boot.prepare) boot.prepare(Users());
    if (!h.RunUntil([&] { return h.InScene(GameplaySceneName) && FindFlow() != nullptr; }, 5.0)) return false;
    // The scene fade covers the screen until it has faded back.
    platform::Image* dark = ControllerManager::Instance->SceneLoadingController->DarkImage;
    return h.RunUntil([&] { return dark == nullptr || !dark->gameObject().activeInHierarchy(); }, 2.0);
  }

  static UserController& Users() { return *ControllerManager::Instance->UserController; }
  GameplayController* FindFlow() { return h.runtime().FindObjectOfType<GameplayController>(); }
  GameplayController& Flow() { return *FindFlow(); }
  Car& PlayerCar() { return *Flow().PlayerCar(); }
  LevelController& Levels() { return *Flow().LevelController; }
  EndGamePage& EndPage() { return *Flow().EndGamePage; }
  platform::Vector2 CarPosition() { return PlayerCar().GetRigidbody()->position(); }

  bool TapToPlay() { return h.Click(TapToPlayPath) && Flow().IsLevelStarted(); }

  // Holds the finger down until the end page opens.
  bool DriveToEndPage(double maxSeconds = 20.0) {
    h.Touch(true);
    const bool opened = h.RunUntil([&] { return EndPage().IsOpen(); }, maxSeconds);
    h.Touch(false);
    h.Frames(1);
    return opened;
  }

  // Explodes the car as an obstacle would and waits for the end page.
  bool CrashToEndPage() {
    PlayerCar().ExplodeCar();
    return h.RunUntil([&] { return EndPage().IsOpen(); }, 5.0);
  }

  // Leaves the end page as a player does: NO THANKS on the reward page when it opens, then NO
  // THANKS / CONTINUE on the end page once it has appeared.
  bool Continue() {
    platform::UiQuery query(h.runtime(), [this] { h.Frames(1); });
    for (int frame = 0; frame < 60 * 20; ++frame) {
      if (query.CanTap(EndPageBuilder::RewardNoThanksButtonPath)) {
        query.Click(EndPageBuilder::RewardNoThanksButtonPath);
      } else if (query.CanTap(EndPageBuilder::NoThanksButtonPath)) {
        query.Click(EndPageBuilder::NoThanksButtonPath);
        return h.RunUntil([&] { return !EndPage().IsOpen() && !Flow().IsLevelStarted(); }, 5.0);
      } else {
        h.Frames(1);
      }
    }
    return false;
  }

  // One race from the menu back to the menu.
  bool PlayAndWin() { return TapToPlay() && DriveToEndPage() && Continue(); }
  bool PlayAndFail() {
    if (!TapToPlay()) return false;
    h.Frames(3);
    return CrashToEndPage() && Continue();
  }

  bool Logged(std::string_view part) const {
    for (const std::string& line : h.LogLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  Harness h;

 private:
  std::filesystem::path _levelsDir;
};

}  // namespace orvane::test
