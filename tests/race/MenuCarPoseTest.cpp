#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boot/ControllerManager.h"
#include "boot/SceneLoadingController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/UserController.h"
#include "race/CameraController.h"
#include "race/Car.h"
#include "race/GameplayController.h"
#include "race/MenuCarPose.h"
#include "scenes/GameplayScene.h"
#include "support/Harness.h"

namespace orvane {
namespace {

using platform::Vector2;
using platform::Vector3;

struct Box {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  void Add(Vector2 p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

GameplayController* Flow(test::Harness& h) { return h.runtime().FindObjectOfType<GameplayController>(); }

// The real game up to its menu at the given level, the car at rest; `scene` sees the gameplay
// scene first.
bool BootToMenu(test::Harness& h, int level, const std::function<void(GameplayController&)>& scene = {}) {
  h.Boot();
  if (!h.RunUntil([] { return ControllerManager::Instance != nullptr && ControllerManager::Instance->UserController->IsUserRegistered(); },
                  2.0)) {
    return false;
  }
  ControllerManager::Instance->UserController->SetLevel(level);
  if (!h.RunUntil([&] { return h.InScene(GameplaySceneName) && Flow(h) != nullptr && Flow(h)->PlayerCar() != nullptr; },
                  5.0)) {
    return false;
  }
  if (scene) scene(*Flow(h));
  platform::Image* dark = ControllerManager::Instance->SceneLoadingController->DarkImage;
  if (!h.RunUntil([&] { return dark == nullptr || !dark->gameObject().activeInHierarchy(); }, 2.0)) return false;
  h.Seconds(2.0);
  return true;
}

// Where the car's drawn shapes land on the screen, in pixels from the bottom left.
Box CarOnScreen(test::Harness& h, int width, int height) {
  const platform::Camera& camera = *Flow(h)->CameraController->GetComponent<platform::Camera>();
  Box box;
  for (const platform::ShapeRenderer* shape :
       Flow(h)->PlayerCar()->gameObject().GetComponentsInChildren<platform::ShapeRenderer>()) {
    const glm::mat4 toWorld = shape->transform().localToWorldMatrix();
    for (const Vector3& v : shape->mesh().vertices) {
      const Vector3 p = camera.WorldToViewportPoint(Vector3(toWorld * glm::vec4(v, 1.0f)));
      box.Add(Vector2(p.x * static_cast<float>(width), p.y * static_cast<float>(height)));
    }
  }
  return box;
}

Box UiOnScreen(test::Harness& h, const std::string& path) {
  Box box;
  platform::GameObject* object = h.runtime().Find(path);
  if (object == nullptr) return box;
  for (const platform::RectTransform* rect : object->GetComponentsInChildren<platform::RectTransform>()) {
    for (const Vector3& corner : rect->GetWorldCorners()) box.Add(Vector2(corner.x, corner.y));
  }
  return box;
}

// The waiting car is drawn whole, away from the screen's edges, and clear of the title and the
// tap-to-play words and hand, on a phone and in the other window shapes the game lays out.
TEST(MenuCarPose, TheWaitingCarIsWholeAndClearOfTheTitleAndTheTapToPlayHint) {
  struct Case {
    int width, height, level;
  };
  for (const Case& c : {Case{1080, 2340, 1}, Case{1080, 2340, 63}, Case{450, 975, 12}, Case{1440, 3200, 40},
                        Case{1280, 720, 1}, Case{1000, 1000, 100}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " + std::to_string(c.level));
    test::Harness h(test::HarnessOptions::Screen(c.width, c.height));
    ASSERT_TRUE(BootToMenu(h, c.level));
    const Box car = CarOnScreen(h, c.width, c.height);
    ASSERT_LT(car.left, car.right) << "no car drawn";
    const float margin = 0.01f * static_cast<float>(c.width);
    EXPECT_GT(car.left, margin);
    EXPECT_LT(car.right, static_cast<float>(c.width) - margin);
    EXPECT_GT(car.bottom, 0.0f);
    EXPECT_LT(car.top, static_cast<float>(c.height));
    EXPECT_FALSE(car.Overlaps(UiOnScreen(h, "MenuCanvas/DragArea/MainPage/Logo"))) << "title";
    EXPECT_FALSE(car.Overlaps(UiOnScreen(h, "MenuCanvas/TapToPlay/Hint"))) << "tap-to-play words and hand";
  }
}

// The menu pose moves only the car's depth: from the tap on, the body goes exactly where it goes
// without it, so the levels' proofs still hold; the car has glided into the race lane soon after.
TEST(MenuCarPose, TheRaceRunsTheSameWithItAndEndsUpInTheRaceLane) {
  auto raceTrace = [](bool withPose, float& depthInMenu, float& depthRacing) {
    test::Harness h;
    std::vector<Vector2> trace;
    auto choose = [&](GameplayController& flow) {
      if (withPose) return;
      // Off from the car's first frames on, the car back in the lane.
      flow.GetComponent<MenuCarPose>()->SetEnabled(false);
      platform::Transform& car = flow.PlayerCar()->transform();
      car.SetPosition(Vector3(car.position().x, car.position().y, 0.0f));
    };
    if (!BootToMenu(h, 1, choose)) {
      return trace;
    }
    depthInMenu = Flow(h)->PlayerCar()->transform().position().z;
    if (!h.Click("MenuCanvas/TapToPlay/TapToPlayButton")) return trace;
    h.Touch(true);
    for (int frame = 0; frame < 180; ++frame) {
      h.Frames(1);
      trace.push_back(Flow(h)->PlayerCar()->GetRigidbody()->position());
    }
    depthRacing = Flow(h)->PlayerCar()->transform().position().z;
    return trace;
  };
  float menuWith = 0, racingWith = 1, menuWithout = 1, racingWithout = 1;
  const std::vector<Vector2> with = raceTrace(true, menuWith, racingWith);
  const std::vector<Vector2> without = raceTrace(false, menuWithout, racingWithout);
  ASSERT_EQ(with.size(), 180u);
  ASSERT_EQ(without.size(), 180u);
  EXPECT_EQ(menuWith, MenuCarPose::MenuDepth);
  EXPECT_EQ(menuWithout, 0.0f);
  EXPECT_EQ(racingWith, 0.0f);
  EXPECT_GT(with.back().x, with.front().x + 3.0f) << "the car drove off";
  for (std::size_t i = 0; i < with.size(); ++i) {
    ASSERT_EQ(with[i], without[i]) << "frame " << i;
  }
}

TEST(MenuCarPose, GlidesFromTheMenuDepthIntoTheLaneWithoutOvershooting) {
  EXPECT_EQ(MenuCarPose::DepthAfter(0.0f), MenuCarPose::MenuDepth);
  float last = MenuCarPose::MenuDepth;
  for (float t = 0.05f; t < MenuCarPose::GlideSeconds + 0.5f; t += 0.05f) {
    const float depth = MenuCarPose::DepthAfter(t);
    EXPECT_LE(depth, last) << t;
    EXPECT_GE(depth, 0.0f) << t;
    last = depth;
  }
  EXPECT_EQ(MenuCarPose::DepthAfter(MenuCarPose::GlideSeconds), 0.0f);
}

}  // namespace
}  // namespace orvane
