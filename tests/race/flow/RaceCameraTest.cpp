/*
 * Checks where the race camera comes to rest in its two modes: the direct mode of a normal boot,
 * and the rig mode that the development scene uses. Most tests give the car a known state, let
 * several seconds pass so that the view can settle, and then compare depth, viewport position,
 * tilt or field of view with fixed numbers. The others check when following stops and starts
 * again, and that the view then holds still.
 */
#include <gtest/gtest.h>

#include "platform/core/Rotation.h"
#include "platform/render/Camera.h"
#include "race/CameraController.h"
#include "race/CameraRig.h"
#include "race/flow/FlowSession.h"

namespace orvane {
namespace {

using platform::Vector2;
using platform::Vector3;
using test::FlowSession;

CameraController& RaceCamera(FlowSession& s) { return *s.Flow().CameraController; }
platform::Camera& ViewOf(FlowSession& s) { return *RaceCamera(s).GetComponent<platform::Camera>(); }

TEST(RaceCamera, DepthSettlesFurtherBackTheFasterTheCar) {
  struct Case {
    float speed;
    float depth;
  };
  // The settled depth is -4.5 minus the speed: 7 gives -11.5 and 14 gives -18.5. A new session for
  // each case keeps one case's camera position out of the next.
  for (const Case& c : {Case{0.0f, -4.5f}, Case{7.0f, -11.5f}, Case{14.0f, -18.5f}}) {
    SCOPED_TRACE(c.speed);
    FlowSession s;
    ASSERT_TRUE(s.BootAt(1));
    // A kinematic car keeps whatever velocity it is given; straight up it meets no track object.
    s.PlayerCar().FreezeCar(true);
    s.PlayerCar().GetRigidbody()->SetVelocity(Vector2(0.0f, c.speed));
    s.h.Seconds(8.0);
    // Confirms that the car still had the intended speed at the end, without which the depth would
    // be compared with the wrong case.
    EXPECT_NEAR(glm::length(s.PlayerCar().GetRigidbody()->velocity()), c.speed, 1e-3f);
    EXPECT_NEAR(RaceCamera(s).transform().position().z, c.depth, 0.05f);
  }
}

TEST(RaceCamera, AStandingCarSitsAtTheFixedViewPointWithTheFixedTilt) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  s.h.Seconds(8.0);
  const Vector3 car = s.PlayerCar().transform().position();
  const Vector3 viewport = ViewOf(s).WorldToViewportPoint(car);
  EXPECT_NEAR(viewport.x, 0.24f, 0.005f);
  EXPECT_NEAR(viewport.y, 0.42f, 0.005f);
  const platform::Quaternion expected = platform::Rotation::Euler(20.2f, 28.2f, 0.0f);
  // The angle between the two rotations is compared, because different Euler angles can describe
  // the same rotation.
  EXPECT_LT(platform::Rotation::Angle(RaceCamera(s).transform().rotation(), expected), 0.2f);
  EXPECT_EQ(RaceCamera(s).AudioListener->position(), car) << "sounds are heard from the car";
}

TEST(RaceCamera, StopsAtTheRaceEndAndGoesBackToTheMenuView) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  ASSERT_TRUE(s.TapToPlay());
  s.h.Touch(true);
  ASSERT_TRUE(s.h.RunUntil([&] { return s.PlayerCar().IsFinished(); }, 20.0));
  s.h.Frames(1);
  EXPECT_FALSE(RaceCamera(s).IsFollowing());
  const Vector3 frozen = RaceCamera(s).transform().position();
  s.h.Seconds(0.5);
  EXPECT_EQ(RaceCamera(s).transform().position(), frozen) << "the car rolls on, the view stays";
  s.h.Touch(false);

  ASSERT_TRUE(s.h.RunUntil([&] { return s.EndPage().IsOpen(); }, 3.0));
  // Closing the page here, outside a frame, lets the next line see the exact menu position before
  // following moves the camera on.
  s.EndPage().ClosePopup();  // leave the page between two frames
  EXPECT_EQ(RaceCamera(s).transform().position(), CameraController::MenuPosition);
  EXPECT_TRUE(RaceCamera(s).IsFollowing());
  s.h.Seconds(8.0);
  EXPECT_NEAR(RaceCamera(s).transform().position().z, -4.5f, 0.05f);
}

TEST(RaceCamera, DirectModeLeavesTheRigOff) {
  FlowSession s;
  ASSERT_TRUE(s.BootAt(1));
  CameraController& camera = RaceCamera(s);
  ASSERT_NE(camera.GameplayCamera, nullptr);
  EXPECT_FALSE(camera.GameplayCamera->activeSelf());
  EXPECT_FALSE(camera.Rig->enabled());
}

TEST(RaceCamera, TheRigFollowsTheCarAndWidensTheShotWithSpeed) {
  FlowSession s;
  // Starting from the session's own options changes only the development fields and leaves its
  // other settings as they were.
  GameplaySceneOptions dev = s.Options();
  dev.development = true;
  dev.developmentCarId = 0;
  dev.developmentLevel = 1;
  ASSERT_TRUE(s.BootAt(1, {.gameplayScene = GameplaySceneBuilder(dev)}));
  CameraController& camera = RaceCamera(s);
  ASSERT_TRUE(camera.GameplayCamera->activeInHierarchy());
  EXPECT_TRUE(camera.Rig->enabled());
  EXPECT_EQ(camera.Rig->Follow(), &s.PlayerCar().gameObject());
  EXPECT_EQ(camera.Rig->LookAt(), &s.PlayerCar().gameObject());

  struct Case {
    float speed;
    float width;
  };
  // The width is 7 plus the speed, so 10 gives 17. Both cases share one session, so the second has
  // to widen from the first one's settled shot.
  for (const Case& c : {Case{0.0f, 7.0f}, Case{10.0f, 17.0f}}) {
    SCOPED_TRACE(c.speed);
    s.PlayerCar().FreezeCar(true);
    s.PlayerCar().GetRigidbody()->SetVelocity(Vector2(0.0f, c.speed));
    s.h.Seconds(10.0);
    EXPECT_NEAR(camera.Rig->FollowZoomWidth, c.width, 0.05f);
    // The rig put the camera at its offset from the car and aimed it at the car.
    platform::Camera& view = ViewOf(s);
    const Vector3 car = s.PlayerCar().transform().position();
    const Vector3 viewport = view.WorldToViewportPoint(car);
    EXPECT_NEAR(viewport.x, 0.5f, 0.02f);
    EXPECT_NEAR(viewport.y, 0.5f, 0.02f);
    const float distance = glm::length(car - view.transform().position());
    // The expected angle is worked out from the current width and the measured distance, so it
    // holds wherever the rig has put the camera.
    const float expected = camera.Rig->FieldOfViewForWidth(camera.Rig->FollowZoomWidth, distance, view.aspect());
    EXPECT_NEAR(view.fieldOfView(), expected, 0.5f);
  }

  camera.FollowCar(false);
  EXPECT_FALSE(camera.GameplayCamera->activeSelf());
  const Vector3 still = camera.transform().position();
  s.h.Seconds(0.5);
  EXPECT_EQ(camera.transform().position(), still) << "without the rig the camera stays";
}

}  // namespace
}  // namespace orvane
