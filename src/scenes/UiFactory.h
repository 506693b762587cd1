/*
 * Declares the rect description and the factory that scene builders use to create UI in code. A
 * builder makes a canvas, describes each child with a UiRect and passes both to the factory, which
 * returns references to the new parts for further changes.
 */
#pragma once

#include <string>

#include "platform/core/MathTypes.h"
#include "platform/ui/TextAnchor.h"

namespace orvane::platform {
// Declarations are enough because these types appear here only as references and pointers.
// Vector2, Color and TextAnchor are used by value or in a default argument, so their headers are
// included.
class GameObject;
class Runtime;
class RectTransform;
class Image;
class Text;
class Button;
}  // namespace orvane::platform

namespace orvane {

// Small helpers for building UI trees in scene builders and templates.
struct UiRect {
  // The anchors are fractions of the parent, from 0 to 1. Equal anchors pin the rect to a point;
  // different ones tie its edges to the parent's.
  platform::Vector2 anchorMin{0.5f, 0.5f};
  platform::Vector2 anchorMax{0.5f, 0.5f};
  platform::Vector2 pivot{0.5f, 0.5f};
  platform::Vector2 position{0.0f, 0.0f};
  // Added to the span between the anchors. With equal anchors it is the actual size, so the
  // default is 100 by 100; with Stretch's anchors, zero means exactly as large as the parent.
  platform::Vector2 size{100.0f, 100.0f};

  static UiRect Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
  static UiRect Centered(platform::Vector2 position, platform::Vector2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
  }
  // Pins the rect to one anchor point, with position running from there to the pivot. Anchor {0.5,
  // 0}, pivot {0, 0.5} and position {-640, 420} put the middle of the left edge 640 left of the
  // parent's bottom centre and 420 up.
  static UiRect Anchored(platform::Vector2 anchor, platform::Vector2 pivot, platform::Vector2 position,
                         platform::Vector2 size) {
    return {anchor, anchor, pivot, position, size};
  }
};

// Stateless: the functions are static and what they create belongs to the runtime passed in.
// Several share a name with the component they add, hence the platform:: on the types.
class UiFactory {
 public:
  // A root canvas scaled for a portrait reference resolution.
  static platform::GameObject& Canvas(platform::Runtime& runtime, const std::string& name,
                                      platform::GameObject* parent, int sortingOrder,
                                      platform::Vector2 referenceResolution, float matchWidthOrHeight);
  static platform::RectTransform& Rect(platform::Runtime& runtime, const std::string& name,
                                       platform::GameObject& parent, const UiRect& rect);
  static platform::Image& Image(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                                const UiRect& rect, platform::Color color, const std::string& sprite = {});
  static platform::Text& Text(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                              const UiRect& rect, const std::string& text, int fontSize, platform::Color color,
                              platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter, bool bold = false);
  static platform::Button& Button(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                                  const UiRect& rect, platform::Color color, const std::string& sprite = {});
};

}  // namespace orvane
