/*
 * Runs two looping animations on a bare runtime with a hand-stepped clock, reading the object's
 * scale or position at chosen moments. Both loop while the object is active; hiding it must stop
 * the tween and put the object back as it was, and showing it must start the loop afresh.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "ui/popups/GlowButton.h"
#include "ui/popups/PressToPlayAnimationBehaviour.h"

namespace orvane {
namespace {

using platform::Vector3;

class LoopingButtonAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.log().SetEnabled(false);
    object = runtime.CreateObject("Button");
    Frames(1);  // the first frame has no time in it
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // EndFrame closes the step that Frame opens, so the two are called in pairs.
      runtime.Frame(1.0 / 60.0);
      runtime.EndFrame();
    }
  }
  // Whole frames of 1/60 s.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  bool Tweening() { return runtime.Get<platform::TweenManager>().IsTweening(object->transform()); }

  platform::Runtime runtime;
  // Created by the runtime and only pointed to here.
  platform::GameObject* object = nullptr;
};

TEST_F(LoopingButtonAnimation, PressToPlayPulsesBackAndForthWhileActive) {
  object->transform().SetLocalScale(Vector3(2.0f));
  {
    // The fields are set while the scope is still open, so the animation starts with these values
    // and not its defaults.
    platform::Runtime::ConstructionScope scope(runtime);
    auto& pulse = object->AddComponent<PressToPlayAnimationBehaviour>();
    pulse._finalScale = 3.0f;
    pulse._duration = 0.5f;
  }
  // With 0.5 s each way the scale goes from 2 to 3 at 0.5 s, is on its way back at 0.75 s, reaches
  // 2 at 1.0 s and 3 again at 1.5 s.
  Seconds(0.5);
  EXPECT_NEAR(object->transform().localScale().x, 3.0f, 1e-4f);
  Seconds(0.25);
  const float goingBack = object->transform().localScale().x;
  EXPECT_GT(goingBack, 2.0f);
  EXPECT_LT(goingBack, 3.0f);
  Seconds(0.25);
  EXPECT_NEAR(object->transform().localScale().x, 2.0f, 1e-4f);
  Seconds(0.5);
  EXPECT_NEAR(object->transform().localScale().y, 3.0f, 1e-4f);

  // Hidden mid-pulse: back to its own size, nothing left running; shown again, it pulses again.
  Seconds(0.2);
  object->SetActive(false);
  EXPECT_EQ(object->transform().localScale(), Vector3(2.0f));
  EXPECT_FALSE(Tweening());
  Frames(5);
  EXPECT_EQ(object->transform().localScale(), Vector3(2.0f));
  object->SetActive(true);
  Seconds(0.5);
  EXPECT_NEAR(object->transform().localScale().z, 3.0f, 1e-4f);
}

TEST_F(LoopingButtonAnimation, GlowSweepsToItsEndAndStartsOverFromItsPlace) {
  object->transform().SetLocalPosition(Vector3(10.0f, 4.0f, 0.0f));
  {
    platform::Runtime::ConstructionScope scope(runtime);
    auto& glow = object->AddComponent<GlowButton>();
    glow._duration = 1.0f;
    glow._finalPosition = 100.0f;
    glow._delayBetweenLoops = 0.5f;
  }
  // The 0.5 s delay comes before the sweep, so the object has not moved at 0.25 s. It is under way
  // at 1.0 s and due at 100 at 1.5 s.
  Seconds(0.25);
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 10.0f);
  Seconds(0.75);
  const float midway = object->transform().localPosition().x;
  EXPECT_GT(midway, 10.0f);
  EXPECT_LT(midway, 100.0f);
  // Stops one frame short, at frame 89 of 90, because the loop jumps back once the sweep is done.
  // The tolerance of 3 allows for that missing frame.
  Seconds(0.5 - 1.0 / 60.0);
  EXPECT_NEAR(object->transform().localPosition().x, 100.0f, 3.0f);
  // The next sweep starts again from the recorded place.
  Seconds(0.1);
  EXPECT_LT(object->transform().localPosition().x, 30.0f);
  EXPECT_FLOAT_EQ(object->transform().localPosition().y, 4.0f);

  object->SetActive(false);
  EXPECT_EQ(object->transform().localPosition(), Vector3(10.0f, 4.0f, 0.0f));
  EXPECT_EQ(runtime.Get<platform::TweenManager>().ActiveCount(), 0);
  object->SetActive(true);
  // Still at its place after 0.25 s, so showing the object again runs the full delay again instead
  // of resuming the old sweep.
  Seconds(0.25);
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 10.0f);
  Seconds(1.25 - 1.0 / 60.0);
  EXPECT_NEAR(object->transform().localPosition().x, 100.0f, 3.0f);
}

}  // namespace
}  // namespace orvane
