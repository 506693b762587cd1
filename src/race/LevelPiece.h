#pragma once

#include <optional>
#include <string>

#include "platform/core/MathTypes.h"
#include "race/LevelShape.h"

namespace orvane {

// What a level piece is; each kind builds a fixed set of colliders and components.
enum class LevelPieceKind {
  Ground,             // solid, "Untagged" unless retagged "Obstacle"
  Obstacle,           // solid, "Obstacle": the car explodes on it
  Finish,             // trigger zone "Finish" with a FinishPoint
  Accelerator,        // trigger zone "Accelerator"
  CheckPoint,         // trigger zone "CheckPoint" with a CheckPoint
  Gold,               // coin pickup
  Key,                // key pickup
  Box,                // destructible crate
  EndGameMultiplier,  // breakable glass wall
  Mover,              // kinematic moving platform
  Rotater,            // kinematic rotating platform
  CarRotater,         // free-spinning body held in place
  Decoration,         // drawn only
  Effect,             // particle effect the level's animations trigger
};

// One piece of a level as the file describes it.
struct LevelPiece {
  LevelPieceKind Kind = LevelPieceKind::Ground;
  std::string Name;
  platform::Vector3 Position{0, 0, 0};
  float Rotation = 0.0f;  // degrees about z
  platform::Vector2 Scale{1, 1};
  std::string Tag;  // empty: the kind's own tag
  std::optional<LevelShape> Shape;
  float Friction = 0.4f;
  float Bounciness = 0.0f;

  // Look.
  std::optional<platform::Color> Color;  // none: the kind's colour
  std::optional<float> Depth;            // none: the kind's depth
  std::string Material;                  // "Road": the shared road material; empty: own colour
  bool Hidden = false;

  // Mover.
  platform::Vector2 TargetPosition{0, 0};
  float Time = 1.0f;
  // Rotater.
  float RotateSpeed = 1.0f;
  int Limit = 0;
  // CarRotater.
  float Torque = 3.0f;
  // Box.
  float MinForceX = 1.0f;
  float MaxForceX = 1.0f;
  float MinForceY = -2.0f;
  float MaxForceY = 0.0f;
  float ForceZ = -2.0f;
  // Effect.
  bool PlayOnStart = false;
  bool SelfDestruct = false;
};

}  // namespace orvane
