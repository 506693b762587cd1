/*
 * Serves as a probe for tests: attached to an object, it turns the physics callbacks into
 * counters, while enters and exits also append to one shared trail, so a test can check both how
 * often contacts came and in what order. Stays are counted but leave no line in the trail, and
 * nothing here resets the state between phases of a test.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

namespace orvane::platform::testing {

// Counts every physics callback its object receives and keeps a readable trail.
class ContactRecorder : public Component {
 public:
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  std::vector<std::string> trail;  // "CE:ground", "TX:zone", ...
  std::vector<Collision2D> enters;

  void OnCollisionEnter2D(const Collision2D& c) override {
    ++collisionEnter;
    // The vector holds its own copy of the collision, so a test can look at it after the callback
    // has returned.
    enters.push_back(c);
    trail.push_back("CE:" + c.collider->gameObject().name());
  }
  Vector2 lastStayVelocity{0, 0};  // the relative velocity of the latest collision stay

  void OnCollisionStay2D(const Collision2D& c) override {
    ++collisionStay;
    lastStayVelocity = c.relativeVelocity;
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    ++collisionExit;
    trail.push_back("CX:" + c.collider->gameObject().name());
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    ++triggerEnter;
    trail.push_back("TE:" + other.gameObject().name());
  }
  void OnTriggerStay2D(Collider2D&) override { ++triggerStay; }
  void OnTriggerExit2D(Collider2D& other) override {
    ++triggerExit;
    trail.push_back("TX:" + other.gameObject().name());
  }
};

}  // namespace orvane::platform::testing
