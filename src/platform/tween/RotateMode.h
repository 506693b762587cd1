#pragma once

namespace orvane::platform {

// How a rotation tween gets from its start angles to its target.
enum class RotateMode {
  Fast,           // euler target taken modulo 360, each axis the shortest way (|change| <= 180)
  FastBeyond360,  // change = target - start as given, so 0 -> 360 is a full turn
  WorldAxisAdd,   // adds the euler amount in world space on top of the start rotation
  LocalAxisAdd,   // adds the euler amount in local space on top of the start rotation
};

}  // namespace orvane::platform
