#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "boot/ControllerManager.h"
#include "boot/SceneLoadingController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiQuery.h"
#include "profile/UserController.h"
#include "race/GameplayController.h"
#include "scenes/GameplayScene.h"
#include "scenes/MainMenuBuilder.h"
#include "support/Harness.h"
#include "ui/menus/MainMenuUI.h"
#include "ui/menus/MenuUI.h"

namespace orvane::test {

// The gameplay scene with its menu rebuilt with these options (the scene builds the default one).
inline platform::SceneBuilder GameplaySceneWithMainMenu(MainMenuOptions options) {
  return [options](platform::Runtime& runtime, platform::Scene& scene) {
    GameplaySceneBuilder({})(runtime, scene);
    if (platform::GameObject* menu = runtime.Find("MenuCanvas")) {
      menu->SetName("ReplacedMenuCanvas");
      menu->SetActive(false);
      runtime.Destroy(menu);
    }
    if (auto* flow = runtime.FindObjectOfType<GameplayController>(true)) {
      flow->MenuUI = &BuildMainMenu(runtime, *flow, options);
    }
  };
}

// Boots the whole game headlessly into the gameplay scene with the main menu up, and drives the
// menu with pointer events the way a finger does (1080 x 2340 screen, 1/60 s frames).
class MenuFixture : public ::testing::Test {
 protected:
  // The game's screen: the render resolution it chose for the 1080 x 2340 window.
  float ScreenWidth() { return static_cast<float>(h.runtime().Get<platform::Input>().screenWidth()); }
  float ScreenHeight() { return static_cast<float>(h.runtime().Get<platform::Input>().screenHeight()); }

  // `beforeScene` runs on the fresh player record before the gameplay scene opens.
  void BootMenu(MainMenuOptions options = {}, const std::function<void(UserController&)>& beforeScene = {}) {
    h.Boot();
    if (options.developerLevelField) {
      h.runtime().scenes().RegisterScene(GameplaySceneName, GameplaySceneWithMainMenu(options));
    }
    ASSERT_TRUE(h.RunUntil([] { return ControllerManager::Instance != nullptr && Users().IsUserRegistered(); }, 2.0));
    if (beforeScene) beforeScene(Users());
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene(GameplaySceneName) && FindMenu() != nullptr; }, 5.0));
    platform::Image* dark = ControllerManager::Instance->SceneLoadingController->DarkImage;
    ASSERT_TRUE(h.RunUntil([&] { return dark == nullptr || !dark->gameObject().activeInHierarchy(); }, 2.0));
    h.Frames(2);
  }

  static UserController& Users() { return *ControllerManager::Instance->UserController; }
  MenuUI* FindMenu() { return h.runtime().FindObjectOfType<MenuUI>(); }
  MenuUI& Menu() { return *FindMenu(); }
  MainMenuUI& Pages() { return *Menu().MainMenu; }
  GameplayController& Flow() { return *h.runtime().FindObjectOfType<GameplayController>(); }

  float StripX() { return Pages().DragArea->anchoredPosition().x; }
  float PageWidth() { return Pages().MenuCanvasRect->rect().width; }
  static float X(const platform::RectTransform* rect) { return rect->anchoredPosition().x; }

  bool Click(const std::string& path) { return h.Click(path); }
  // Opens a page with its tab and lets the strip settle there.
  void GoTo(const char* tabPath) {
    ASSERT_TRUE(Click(tabPath));
    h.Seconds(0.6);
  }

  // A point of the screen by shares of its width and height.
  platform::Vector2 At(float x, float y) { return platform::Vector2(x * ScreenWidth(), y * ScreenHeight()); }
  void Press(platform::Vector2 p) { ui.Press(p); }
  void MoveTo(platform::Vector2 p) { ui.MoveTo(p); }
  void Release(platform::Vector2 p) { ui.Release(p); }

  // A horizontal swipe by `ratio` of the screen width from `fromX` (share of the width) at half
  // height, moving over `moveFrames` frames: press and release are (moveFrames + 1) frames apart.
  void Swipe(float fromX, float ratio, int moveFrames) {
    const float y = ScreenHeight() * 0.5f;
    const platform::Vector2 from(fromX * ScreenWidth(), y);
    const platform::Vector2 to((fromX + ratio) * ScreenWidth(), y);
    ui.Drag(from, to, moveFrames);
  }

  Harness h;
  platform::UiQuery ui{h.runtime(), [this] { h.Frames(1); }};
};

}  // namespace orvane::test
