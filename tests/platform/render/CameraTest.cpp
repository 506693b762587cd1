/*
 * Checks that the camera converts between viewport, screen and world space consistently, and that
 * the main camera is picked by tag and enabled state. Each test gets a new fixture with a 1600 x
 * 900 window and one tagged camera at its starting pose, so a tilt, rectangle or projection set in
 * one test can't reach the next. The conversions are pinned first by hand-worked numbers, then by
 * round trips through a tilted pose, and then against the matrix the renderer uses. Viewport
 * points run from 0 to 1 across the view, with z holding the depth in world units.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace orvane::platform {
namespace {

// Compares per component, so a failure names the axis that is off. The tolerance is absolute,
// which is why tests with larger coordinates pass a looser one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.Get<Input>().SetWindowSize(1600, 900);  // aspect 16:9
    object = runtime.CreateObject("Camera");
    object->SetTag("MainCamera");
    camera = &object->AddComponent<Camera>();
  }
  // The race view: tilted, off to the side.
  void Tilt() {
    object->transform().SetPosition({-4.88f, 3.38f, -6.22f});
    object->transform().SetRotation(Rotation::Euler(20.2f, 28.2f, 0.0f));
  }

  // Creates the object and camera below. The fixture keeps plain pointers to them and never
  // deletes them itself.
  Runtime runtime;
  GameObject* object = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, DefaultsAreAPerspectiveView) {
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.3f);
  EXPECT_FLOAT_EQ(camera->farClipPlane(), 1000.0f);
  EXPECT_FALSE(camera->orthographic());
  EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-6f);
  EXPECT_EQ(camera->pixelWidth(), 1600);
}

TEST_F(CameraTest, ViewportCornerAtDepthTenMatchesTheWorkedExample) {
  // At 60 degrees the half height at depth 10 is 10 * tan(30) = 5.7735, and the half width is that
  // times 16/9 = 10.264.
  ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {10.264f, 5.7735f, 10}, 1e-3f);
  ExpectNear(camera->WorldToViewportPoint({10.264f, 5.7735f, 10}), {1, 1, 10}, 1e-4f);
  ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 7}), {0, 0, 7}, 1e-5f);
  // The depth is along the forward axis, not the distance to the point.
  EXPECT_FLOAT_EQ(camera->WorldToViewportPoint({3, 4, 10}).z, 10.0f);
}

TEST_F(CameraTest, ConversionsRoundTripThroughATiltedCamera) {
  Tilt();
  // The last point lies outside the view on both axes, so the conversions must not clamp to 0..1.
  for (const Vector3 v : {Vector3(0.24f, 0.42f, 6.5f), Vector3(0, 0, 1), Vector3(1, 1, 30), Vector3(-0.5f, 1.5f, 3)}) {
    const Vector3 world = camera->ViewportToWorldPoint(v);
    ExpectNear(camera->WorldToViewportPoint(world), v, 1e-4f, "viewport round trip");
  }
  // The centre of the view lies on the forward axis.
  const Vector3 ahead = object->transform().position() + object->transform().forward() * 8.0f;
  ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 8}, 1e-4f, "forward axis");
  // A point behind the camera reports a negative depth.
  EXPECT_LT(camera->WorldToViewportPoint(object->transform().position() - object->transform().forward()).z, 0);
}

TEST_F(CameraTest, ScreenPointsUseTheViewportRectangle) {
  Tilt();
  camera->SetRect(Rect{0.5f, 0.0f, 0.5f, 1.0f});  // right half: 800 x 900
  EXPECT_NEAR(camera->aspect(), 800.0f / 900.0f, 1e-6f);
  const Vector3 world = camera->ViewportToWorldPoint({0.5f, 0.5f, 5});
  // The rectangle starts at pixel 800 and is 800 wide, so its centre is 800 + 0.5 * 800 = 1200
  // across and 0.5 * 900 = 450 up.
  ExpectNear(camera->WorldToScreenPoint(world), {1200, 450, 5}, 1e-2f);
  ExpectNear(camera->ScreenToWorldPoint({1200, 450, 5}), world, 1e-4f);
  const Vector3 p(1, 2, 3);
  ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f, "screen round trip");
}

TEST_F(CameraTest, RaysLeaveTheNearPlaneThroughThePoint) {
  Tilt();
  const Ray ray = camera->ViewportPointToRay({0.3f, 0.7f, 0});
  // The z of 0 passed in is not the depth of the origin: the ray starts at the default near plane,
  // 0.3.
  ExpectNear(camera->WorldToViewportPoint(ray.origin), {0.3f, 0.7f, 0.3f}, 1e-4f, "origin on near plane");
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
  // The depth is left unchecked because 50 is measured along the slanted ray, not along the
  // forward axis.
  const Vector3 far = camera->WorldToViewportPoint(ray.GetPoint(50));
  EXPECT_NEAR(far.x, 0.3f, 1e-4f);
  EXPECT_NEAR(far.y, 0.7f, 1e-4f);
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheConversions) {
  Tilt();
  for (const Vector3 v : {Vector3(0.1f, 0.9f, 4), Vector3(0.5f, 0.5f, 100), Vector3(0.8f, 0.2f, 12)}) {
    const Vector3 world = camera->ViewportToWorldPoint(v);
    const glm::vec4 clip = camera->viewProjectionMatrix() * glm::vec4(world, 1.0f);
    // The projection must put the forward depth in w, since dividing by w is what makes distant
    // things smaller. After the division x and y run from -1 to 1, and (n + 1) / 2 brings them to
    // viewport range.
    EXPECT_NEAR(clip.w, v.z, 1e-3f);
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, v.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, v.y, 1e-4f);
  }
}

TEST_F(CameraTest, OrthographicViewsIgnoreDepth) {
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  // The orthographic size is half the view height, so the top right corner is 5 up and 5 * 16/9 =
  // 8.89 across at whatever depth.
  ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {5 * 16.0f / 9.0f, 5, 10}, 1e-4f);
  ExpectNear(camera->WorldToViewportPoint({0, -5, 2}), {0.5f, 0, 2}, 1e-5f);
  const glm::vec4 clip = camera->viewProjectionMatrix() * glm::vec4(0, -5, 2, 1);
  EXPECT_NEAR(clip.y / clip.w, -1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  GameObject* other = runtime.CreateObject("Other");
  Camera& untagged = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(runtime), camera);
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(runtime), nullptr);
  other->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(runtime), &untagged);
  // Enabling again puts this camera behind the other one, which stayed enabled, so main does not
  // go back to it even though both now carry the tag.
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::main(runtime), &untagged);  // enabled first
  untagged.SetDepth(-1);
  EXPECT_EQ(Camera::allCameras(runtime).front(), &untagged);
}

}  // namespace
}  // namespace orvane::platform
