#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "ContactRecorder.h"

namespace orvane::platform::testing {

// A real runtime on the fixed 0.02 s step, with helpers to build bodies and grounds.
class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float h = 0.02f;

  PhysicsFixture() {
    runtime.log().SetSink([this](LogLevel level, std::string_view line) {
      if (level != LogLevel::Debug) logged.emplace_back(line);
    });
    runtime.Frame(0);  // the first frame has no delta
  }

  PhysicsWorld& world() { return runtime.Get<PhysicsWorld>(); }

  // One frame of exactly one fixed step (fed as a double: a float 0.02 drifts off the clock).
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) runtime.Frame(0.02);
  }

  GameObject* Object(const std::string& name, const Vector2& position, GameObject* parent = nullptr) {
    GameObject* o = runtime.CreateObject(name, parent);
    o->transform().SetPosition(Vector3(position, 0));
    return o;
  }

  Rigidbody2D& Body(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto& body = o->AddComponent<Rigidbody2D>();
    body.SetBodyType(type);
    return body;
  }

  CircleCollider2D& Circle(GameObject* o, float radius, const Vector2& offset = {0, 0}) {
    auto& c = o->AddComponent<CircleCollider2D>();
    c.SetRadius(radius);
    c.SetOffset(offset);
    return c;
  }

  BoxCollider2D& Box(GameObject* o, const Vector2& size, const Vector2& offset = {0, 0}) {
    auto& c = o->AddComponent<BoxCollider2D>();
    c.SetSize(size);
    c.SetOffset(offset);
    return c;
  }

  ContactRecorder& Recorder(GameObject* o) { return o->AddComponent<ContactRecorder>(); }

  // Flat static ground whose top is y = top, from x = -50 to 50.
  GameObject* FlatGround(float top = 0, const std::string& name = "ground") {
    GameObject* o = Object(name, {0, top - 0.5f});
    Box(o, {100, 1});
    return o;
  }

  // A free body with one collider, no gravity.
  Rigidbody2D& FloatingBox(const std::string& name, const Vector2& position) {
    GameObject* o = Object(name, position);
    auto& body = Body(o);
    Box(o, {1, 1});
    body.SetGravityScale(0);
    body.SetAngularDrag(0);
    return body;
  }

  bool Logged(std::string_view part) const {
    for (const auto& line : logged) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  Runtime runtime;
  std::vector<std::string> logged;
};

}  // namespace orvane::platform::testing
