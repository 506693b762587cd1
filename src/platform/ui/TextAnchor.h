#pragma once

namespace orvane::platform {

// Where text sits in its box (UI text) or relative to its origin (world text).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

}  // namespace orvane::platform
