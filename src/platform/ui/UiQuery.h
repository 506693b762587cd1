#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

class GameObject;
class Runtime;

// Drives the UI the way a finger does, for tests and bots: every tap goes through the input,
// the hit test and the pointer dispatch, so a covered, hidden or non-interactable control does
// not react. Objects are named by path from the scene roots ("Canvas/Page/Button").
class UiQuery {
 public:
  // Advances one frame; by default Runtime::Frame(1/60) then EndFrame. A harness passes its own.
  using FrameStep = std::function<void()>;

  explicit UiQuery(Runtime& runtime, FrameStep step = {});

  // Centre of the element's rectangle in screen pixels (origin bottom-left); none when the
  // object has no RectTransform.
  static std::optional<Vector2> ScreenPosition(GameObject& object);
  std::optional<Vector2> ScreenPosition(std::string_view path);

  // Topmost object hit at the point, and the object a tap there would reach.
  GameObject* HitAt(Vector2 screenPoint);
  GameObject* TapTargetAt(Vector2 screenPoint);
  // Whether a tap at the element's centre reaches the element's own tap handler (itself or the
  // control it is part of), and that control is interactable.
  bool CanTap(std::string_view path);
  bool CanTap(GameObject& object);

  // Taps the element's centre: pointer down for one frame, up the next. Returns CanTap as it
  // was just before the tap (false, with a logged error, when the path names nothing).
  bool Click(std::string_view path, int fingerId = 0);
  bool Click(GameObject& object, int fingerId = 0);
  void Tap(Vector2 screenPoint, int fingerId = 0);

  // Finer steps, each taking one frame.
  void Press(Vector2 screenPoint, int fingerId = 0);
  void MoveTo(Vector2 screenPoint, int fingerId = 0);
  void Release(Vector2 screenPoint, int fingerId = 0);
  // Press at `from`, move in `frames` even steps to `to`, release there.
  void Drag(Vector2 from, Vector2 to, int frames, int fingerId = 0);

  void Step();

 private:
  void Pointer(int fingerId, bool down, Vector2 screenPoint);

  Runtime& _runtime;
  FrameStep _step;
};

}  // namespace orvane::platform
