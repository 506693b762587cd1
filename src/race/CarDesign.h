#pragma once

#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane {

// Everything that makes one car: its garage identity, its look and its physical set-up. The
// car templates are built from these; the handling numbers live here, not in the race rules.
// Lengths in metres in the car's frame (x forward, y up, origin = centre of mass).
struct CarDesign {
  int CarId = 0;
  std::string CarName;
  std::string StoreSprite;

  // ---- look ----
  std::vector<platform::Vector2> BodyOutline;   // painted shell, drawn extruded
  std::vector<platform::Vector2> CabinOutline;  // windows, drawn a little narrower
  platform::Color BodyColor = platform::Color::Rgb(220, 60, 50);
  platform::Color AccentColor = platform::Color::Rgb(240, 240, 240);
  platform::Color WindowColor = platform::Color::Rgb(40, 55, 70);
  platform::Color WheelColor = platform::Color::Rgb(30, 30, 34);
  platform::Color HubColor = platform::Color::Rgb(200, 200, 205);
  std::vector<platform::Vector2> AccentOutline;  // stripe, spoiler or roll bar; may be empty
  float BodyDepth = 0.9f;                        // width of the car along z

  // ---- physics ----
  std::vector<platform::Vector2> ChassisOutline;  // convex, at most 8 corners
  platform::Vector2 BackWheel{-0.6f, -0.3f};
  platform::Vector2 FrontWheel{0.62f, -0.3f};
  float WheelRadius = 0.3f;
  // The wheels slide (the drive is a force on the body), so they must be slippery.
  float WheelFriction = 0.05f;
  float ChassisFriction = 0.3f;
  float Mass = 1.0f;
  // Spin feel: torque 3 on this inertia turns a flip in about 1.3 s of holding, and the angular
  // drag lets a released spin die out within about a third of a turn.
  float Inertia = 0.15f;  // about the centre of mass
  float AngularDrag = 3.0f;
  float Torque = 3.0f;
  platform::Vector2 RoofCenter{-0.1f, 0.53f};
  platform::Vector2 RoofSize{0.7f, 0.12f};
  platform::Vector2 ExhaustPosition{-0.95f, -0.18f};
};

}  // namespace orvane
