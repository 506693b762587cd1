/*
 * Body axes as bits that combine with | and are tested with HasConstraint; each single axis owns
 * one bit, and the named combinations are their sums.
 */
#pragma once

namespace orvane::platform {

// Degrees of freedom removed from a body. Frozen velocity components read back as 0.
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  // Requires every bit of flag: FreezePositionX (1) tested for FreezePosition (3) gives 1 & 3 = 1,
  // so false. None as flag is true for any set.
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace orvane::platform
