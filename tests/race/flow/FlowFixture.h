#pragma once

#include <gtest/gtest.h>

#include <string>

#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/UiQuery.h"
#include "profile/UserController.h"
#include "race/Car.h"
#include "race/GameplayController.h"
#include "race/LevelController.h"
#include "scenes/GameplayScene.h"
#include "support/Harness.h"
#include "ui/menus/EndGamePage.h"

namespace orvane::test {

inline constexpr const char* TapToPlayPath = "MenuCanvas/TapToPlay/TapToPlayButton";
inline constexpr const char* ContinuePath = "EndGameCanvas/Page/ContinueButton";

// Boots the whole game headlessly into the gameplay scene at a chosen player level and plays it
// the way a player does: tap to play, hold to drive, continue on the end page.
class FlowFixture : public ::testing::Test {
 protected:
  // Sets the player's level before the gameplay scene opens; a builder replaces the scene.
  void BootAt(int level, platform::SceneBuilder gameplayScene = {}) {
    h.Boot();
    if (gameplayScene) h.runtime().scenes().RegisterScene(GameplaySceneName, std::move(gameplayScene));
    ASSERT_TRUE(h.RunUntil([] { return ControllerManager::Instance != nullptr && Users().IsUserRegistered(); }, 2.0));
    Users().SetLevel(level);
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene(GameplaySceneName) && FindFlow() != nullptr; }, 5.0));
    h.Frames(1);
  }

  static UserController& Users() { return *ControllerManager::Instance->UserController; }
  GameplayController* FindFlow() { return h.runtime().FindObjectOfType<GameplayController>(); }
  GameplayController& Flow() { return *FindFlow(); }
  Car& PlayerCar() { return *Flow().PlayerCar(); }
  LevelController& Levels() { return *Flow().LevelController; }
  EndGamePage& EndPage() { return *Flow().EndGamePage; }

  void TapToPlay() { ASSERT_TRUE(h.Click(TapToPlayPath)); }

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

  void Continue() {
    ASSERT_TRUE(h.Click(ContinuePath));
    h.Frames(1);
  }

  // One race from the menu to the menu again.
  void PlayAndWin() {
    TapToPlay();
    ASSERT_TRUE(DriveToEndPage());
    Continue();
  }
  void PlayAndFail() {
    TapToPlay();
    h.Frames(3);
    ASSERT_TRUE(CrashToEndPage());
    Continue();
  }

  platform::Vector2 CarPosition() { return PlayerCar().GetRigidbody()->position(); }

  Harness h;
};

}  // namespace orvane::test
