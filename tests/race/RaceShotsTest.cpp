/*
 * Boots the whole game once per listed level, lets an autoplay bot drive the race and saves
 * screenshots on the way. Before the drive, the level's child objects are grouped by kind through
 * their names, and the left-most start of each kind goes into a map. The drive loop compares the
 * car's x with that map and erases a kind once it is photographed, so the map is also the list of
 * work left. Pictures at set times come from the same loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>

#include "app/AutoplayBot.h"
#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/ShapeRenderer.h"
#include "profile/UserController.h"
#include "race/Car.h"
#include "race/GameplayController.h"
#include "race/Level.h"
#include "scenes/GameplayScene.h"
#include "support/Harness.h"
#include "support/Screenshot.h"
#include "support/fakes/FakeAdMediation.h"

namespace orvane::test {
namespace {

// Pictures of races on the shipped levels, driven by their proofs, to look at the track art:
//   ORVANE_SHOT_DIR=DIR orvane_tests --gtest_also_run_disabled_tests --gtest_filter='*RaceShots*'
// writes DIR/race-L<level>-<object>.png as the car comes up to the first object of each kind
// (coin, crate, key, spikes, ...) and DIR/race-L<level>-<seconds>s.png at fixed moments.
constexpr int Levels[] = {1, 12, 40, 63, 100, 101, 112};
constexpr const char* Kinds[] = {"Gold",   "Crate",  "Key",  "Spikes",  "Ceiling", "Seesaw", "Blade",
                                 "Roller", "Bridge", "Lift", "Booster", "Glass",   "Finish"};
constexpr double Moments[] = {2.0, 10.0};

// Strips trailing digits, so "Crate12" and "Crate" both give "Crate". A name that is empty or all
// digits comes back unchanged.
std::string KindOf(const std::string& name) {
  const auto end = name.find_last_not_of("0123456789");
  return end == std::string::npos ? name : name.substr(0, end + 1);
}

// Where the object starts along the track: its left-most drawn point.
float LeftOf(platform::GameObject& object) {
  float left = object.transform().position().x;
  // The object's own position counts only while no outline point has been seen; the first point
  // replaces it, even if it lies further right.
  bool any = false;
  for (auto* shape : object.GetComponentsInChildren<platform::ShapeRenderer>(true)) {
    for (const platform::Vector2& p : shape->outline()) {
      const float x = shape->transform().TransformPoint(platform::Vector3(p, 0)).x;
      left = any ? std::min(left, x) : x;
      any = true;
    }
  }
  return left;
}

TEST(RaceShots, DISABLED_ShippedLevels) {
  const char* dir = std::getenv("ORVANE_SHOT_DIR");
  ASSERT_NE(dir, nullptr) << "set ORVANE_SHOT_DIR";
  for (const int level : Levels) {
    Harness h(HarnessOptions::Screen(540, 1170));
    h.Ads().SetInterstitialFill(false);
    h.Ads().SetRewardedFill(false);
    h.Boot();
    ASSERT_TRUE(h.RunUntil(
        [] {
          return ControllerManager::Instance != nullptr &&
                 ControllerManager::Instance->UserController->IsUserRegistered();
        },
        2.0));
    ControllerManager::Instance->UserController->SetLevel(level);
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.InScene(GameplaySceneName) && h.runtime().FindObjectOfType<GameplayController>() != nullptr; },
        5.0));
    platform::GameObject* object = h.runtime().CreateObject("AutoplayBot");
    // The bot is held by reference through both loops below, so its object must outlive any scene
    // change.
    h.runtime().DontDestroyOnLoad(object);
    auto& bot = object->AddComponent<app::AutoplayBot>();
    bot.Configure(1, {});
    auto* flow = h.runtime().FindObjectOfType<GameplayController>();
    // The cap of 3600 frames makes a race that never starts fail at the assert below instead of
    // hanging.
    for (int i = 0; i < 60 * 60 && !flow->IsLevelStarted(); ++i) {
      bot.BeforeFrame();
      h.Frames(1);
    }
    ASSERT_TRUE(flow->IsLevelStarted());
    ASSERT_NE(flow->CurrentLevel(), nullptr);
    std::map<std::string, float> firsts;
    for (const auto& child : flow->CurrentLevel()->gameObject().children()) {
      const std::string kind = KindOf(child->name());
      if (std::find(std::begin(Kinds), std::end(Kinds), kind) == std::end(Kinds)) continue;
      const float left = LeftOf(*child);
      // The contains check must come first: firsts[kind] on a new kind would insert 0, and a start
      // at 30 would never replace it.
      if (!firsts.contains(kind) || left < firsts[kind]) firsts[kind] = left;
    }
    auto shoot = [&](const std::string& what) {
      const std::string name = "race-L" + std::to_string(level) + "-" + what + ".png";
      const std::string error = SaveScreenshot(h.runtime(), std::filesystem::path(dir) / name);
      EXPECT_TRUE(error.empty()) << error;
    };
    const double started = h.runtime().time().time();
    std::size_t moment = 0;
    // Ends when every kind found has been photographed, the race stops or 5400 frames have passed.
    for (int i = 0; i < 90 * 60 && flow->IsLevelStarted() && !firsts.empty(); ++i) {
      bot.BeforeFrame();
      h.Frames(1);
      Car* car = flow->PlayerCar();
      if (car == nullptr) break;
      const float x = car->transform().position().x;
      for (auto it = firsts.begin(); it != firsts.end();) {
        // An object starting at 42 is photographed once the car reaches 37. Several kinds can fall
        // due in one frame, and erase hands back the next valid iterator.
        if (x >= it->second - 5.0f) {
          shoot(it->first);
          it = firsts.erase(it);
        } else {
          ++it;
        }
      }
      // The size check guards the index after the last moment; the increment inside the call makes
      // each moment fire once.
      if (moment < std::size(Moments) && h.runtime().time().time() - started >= Moments[moment]) {
        shoot(std::to_string(static_cast<int>(Moments[moment++])) + "s");
      }
    }
  }
}

}  // namespace
}  // namespace orvane::test
