#pragma once

#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Sprite.h"

namespace orvane::render {

// The game's UI art is drawn from shapes, not bitmaps: a sprite's name picks a shape, anything
// else is a flat block of the image colour. Names are matched by keyword, case-insensitively:
//   "circle", "dot", "knob", "disc"  a filled ellipse
//   "ring"                           an ellipse outline (a sixth of the smaller side thick)
//   "coin"                           a gold disc with a darker rim
//   "round" (or any nine-slice sprite with borders)  a rectangle with rounded corners,
//                                    radius from the sprite's border
//   "star"                           a five-pointed star
//   "splash", "gradient", "background"  a deep blue night-sky gradient, tinted by the colour
class SpriteShape {
 public:
  enum class Kind { Block, Ellipse, Ring, Coin, RoundedRect, Star, Gradient };

  static Kind Classify(const platform::Sprite& sprite, bool sliced);
  static Kind ClassifyName(std::string_view name);

  // Outline in box coordinates (0..1, y up) of a shape drawn in a box of widthPx x heightPx,
  // counter-clockwise; radiusPx is used by rounded rectangles.
  static std::vector<platform::Vector2> Outline(Kind kind, float widthPx, float heightPx, float radiusPx);
  // A pie of an ellipse inscribed in the unit box: from startRadians, sweeping sweepRadians
  // (negative = clockwise); the centre first.
  static std::vector<platform::Vector2> EllipsePie(double startRadians, double sweepRadians, float sizePx);
  // Enough segments for a smooth curve of this radius in pixels.
  static int Segments(float radiusPx);
};

}  // namespace orvane::render
