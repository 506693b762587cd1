#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/ControllerManager.h"
#include "boot/SceneLoadingController.h"
#include "garage/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"
#include "race/GameplayController.h"
#include "scenes/EndPageBuilder.h"
#include "scenes/GameplayScene.h"
#include "services/AdvertisementController.h"
#include "support/Harness.h"
#include "support/fakes/FakeAdMediation.h"
#include "ui/menus/CollectCoinUI.h"
#include "ui/menus/EndGamePage.h"
#include "ui/menus/RewardPage.h"
#include "ui/menus/RewardedSliderUI.h"

namespace orvane::test {

// The gameplay scene as the game builds it (its end page comes from EndPageBuilder).
inline platform::SceneBuilder GameplaySceneWithEndPage() { return GameplaySceneBuilder({}); }

// Boots the game into the gameplay scene with both ads loaded and opens the end page directly,
// as the race flow does at the end of a level.
class EndPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Boot();
    h.runtime().scenes().RegisterScene(GameplaySceneName, GameplaySceneWithEndPage());
    ASSERT_TRUE(h.RunUntil([] { return ControllerManager::Instance != nullptr && Users().IsUserRegistered(); }, 2.0));
    ASSERT_TRUE(h.RunUntil([&] { return h.InScene(GameplaySceneName) && FindPage() != nullptr; }, 5.0));
    platform::Image* dark = ControllerManager::Instance->SceneLoadingController->DarkImage;
    ASSERT_TRUE(h.RunUntil([&] { return dark == nullptr || !dark->gameObject().activeInHierarchy(); }, 2.0));
    ASSERT_TRUE(h.RunUntil([] { return Ads().IsRewardedVideoLoaded() && Ads().IsInterstitialLoaded(); }, 5.0));
    h.Frames(2);
  }

  static UserController& Users() { return *ControllerManager::Instance->UserController; }
  static AdvertisementController& Ads() { return *ControllerManager::Instance->AdvertisementController; }
  static GarageController& Garage() { return *ControllerManager::Instance->GarageController; }
  EndGamePage* FindPage() {
    auto* flow = h.runtime().FindObjectOfType<GameplayController>(true);
    return flow != nullptr ? flow->EndGamePage : nullptr;
  }
  EndGamePage& Page() { return *FindPage(); }
  RewardPage& Reward() { return *Page().RewardPage; }
  GameplayController& Flow() { return *h.runtime().FindObjectOfType<GameplayController>(true); }

  // Opens the page for `level` as the race flow does: the player record still holds that level.
  void Open(bool passed, int level, int gold, int picks = 0, int flips = 0) {
    Users().SetLevel(level);
    Users().SetGold(gold);
    Page().ShowEndGamePage(passed, level, 1234, picks, flips, 0, 0, [this] { ++closedCount; });
    // An interstitial may play first.
    ASSERT_TRUE(h.RunUntil(
        [&] {
          if (Page().IsWaitingForInterstitial()) h.Ads().CloseInterstitial();
          return Page().IsOpen();
        },
        2.0));
  }

  void OwnAllCars() {
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(Garage().CarList.size()); ++i) all.push_back(i);
    Users().SetCarInventory(all);
  }

  // The mediation keeps the video open until the test reports what happened.
  void HoldVideos() { h.Ads().SetAutoClose(false); }
  void FinishVideo(bool rewarded) {
    if (rewarded) Ads().TriggerOnRewardedAdRewarded();
    Ads().TriggerOnRewardedAdClosed();
  }

  static std::string TextOf(const platform::Text* text) { return text != nullptr ? text->text() : "<none>"; }
  static bool Shown(const platform::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }
  template <class C>
  static bool Shown(const C* c) {
    return c != nullptr && c->gameObject().activeInHierarchy();
  }

  Harness h;
  int closedCount = 0;
};

}  // namespace orvane::test
