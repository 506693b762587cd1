#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/RaycastHit2D.h"

namespace orvane::platform {
namespace {

using RaycastDown = testing::PhysicsFixture;

// The cheap downward probe must answer what the engine's ray cast answers, to the bit: the same
// collider, point, normal and distance, or nothing.
void ExpectSameHit(const std::optional<RaycastHit2D>& got, const std::optional<RaycastHit2D>& want,
                   const std::string& where) {
  ASSERT_EQ(got.has_value(), want.has_value()) << where;
  if (!want) return;
  EXPECT_EQ(got->collider, want->collider) << where;
  EXPECT_EQ(got->rigidbody, want->rigidbody) << where;
  EXPECT_EQ(got->point.x, want->point.x) << where;
  EXPECT_EQ(got->point.y, want->point.y) << where;
  EXPECT_EQ(got->normal.x, want->normal.x) << where;
  EXPECT_EQ(got->normal.y, want->normal.y) << where;
  EXPECT_EQ(got->distance, want->distance) << where;
  EXPECT_EQ(got->fraction, want->fraction) << where;
}

TEST_F(RaycastDown, LandsWhereTheEngineRayLandsOnTrackCratesMoversAndTheCar) {
  // A track chain with vertices on whole and half metres, where two edges meet right under a ray.
  GameObject* track = Object("track", {0, 0});
  track->AddComponent<EdgeCollider2D>().SetPoints(
      {{-8, 0}, {-5, 0}, {-3, 1}, {-2, 1}, {0, 0.5f}, {1.5f, 0.5f}, {2, 2}, {4, 0}, {8, 0}});
  GameObject* post = Object("post", {5.5f, 0.5f});
  Box(post, {1, 1});
  // A trigger over the track is never what a solid probe hits.
  GameObject* trigger = Object("trigger", {-4, 3});
  Box(trigger, {2, 2}).SetIsTrigger(true);
  // Crates that fall, one onto the other, and onto the post.
  FloatingBox("crate", {-4, 5}).SetGravityScale(1);
  FloatingBox("crateOnTop", {-4.2f, 7}).SetGravityScale(1);
  FloatingBox("crateOnPost", {5.5f, 4}).SetGravityScale(1);
  // A lift going up and across.
  GameObject* lift = Object("lift", {0.75f, 3});
  Body(lift, RigidbodyType2D::Kinematic).SetVelocity({0.5f, 0.3f});
  Box(lift, {1.5f, 0.2f});
  // A car-like body: a chassis and two wheels, one of them in a ray's way from inside.
  GameObject* car = Object("car", {-6.5f, 2});
  Body(car);
  Box(car, {1.6f, 0.4f});
  Circle(car, 0.3f, {-0.6f, -0.3f});
  Circle(car, 0.3f, {0.6f, -0.3f});

  std::vector<float> xs;
  for (int i = -36; i <= 36; ++i) xs.push_back(static_cast<float>(i) * 0.25f);
  for (float x : {-5.0f + 1e-6f, 5.0f, 6.0f, -6.5f, -7.1f, -5.9f}) xs.push_back(x);
  for (int step = 0; step <= 120; step += 6) {
    for (float x : xs) {
      for (float y : {9.0f, 2.0f, 1.0f, 0.5f}) {
        for (float length : {12.0f, 1.0f}) {
          const std::string where = "step " + std::to_string(step) + " x " + std::to_string(x) + " y " +
                                    std::to_string(y) + " length " + std::to_string(length);
          ExpectSameHit(world().RaycastDown({x, y}, length), world().Raycast({x, y}, {0, -1}, length), where);
        }
      }
    }
    Step(6);
  }
}

TEST_F(RaycastDown, AProbeThatCannotBeCastFindsNothing) {
  FlatGround();
  EXPECT_TRUE(world().RaycastDown({0, 1}, 2).has_value());
  for (float length : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(world().RaycastDown({0, 1}, length).has_value()) << length;
  }
  EXPECT_FALSE(world().RaycastDown({std::numeric_limits<float>::quiet_NaN(), 1}, 2).has_value());
  EXPECT_FALSE(world().RaycastDown({0, 1}, 0.5f).has_value()) << "the ground is further than the probe";
}

}  // namespace
}  // namespace orvane::platform
