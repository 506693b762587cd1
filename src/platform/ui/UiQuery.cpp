#include "platform/ui/UiQuery.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace orvane::platform {

UiQuery::UiQuery(Runtime& runtime, FrameStep step) : _runtime(runtime), _step(std::move(step)) {}

void UiQuery::Step() {
  if (_step) {
    _step();
    return;
  }
  _runtime.Frame(1.0 / 60.0);
  _runtime.EndFrame();
}

std::optional<Vector2> UiQuery::ScreenPosition(GameObject& object) {
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  return Vector2(rt->worldCenter());
}

std::optional<Vector2> UiQuery::ScreenPosition(std::string_view path) {
  GameObject* object = _runtime.Find(path);
  if (!object) return std::nullopt;
  _runtime.Get<EventSystem>().UpdateLayout();
  return ScreenPosition(*object);
}

GameObject* UiQuery::HitAt(Vector2 p) {
  EventSystem& events = _runtime.Get<EventSystem>();
  events.UpdateLayout();
  return events.Raycast(p);
}

GameObject* UiQuery::TapTargetAt(Vector2 p) { return EventSystem::FindTapTarget(HitAt(p)); }

bool UiQuery::CanTap(std::string_view path) {
  GameObject* object = _runtime.Find(path);
  return object && CanTap(*object);
}

namespace {

// Whether a group anywhere below the object (switched on or not) ignores its parents' groups.
bool HasGroupIgnoringParentsBelow(const GameObject& object) {
  for (const auto& child : object.children()) {
    for (const auto& c : child->components()) {
      if (c->IsExactly<CanvasGroup>() && static_cast<const CanvasGroup&>(*c).ignoreParentGroups()) return true;
    }
    if (HasGroupIgnoringParentsBelow(*child)) return true;
  }
  return false;
}

}  // namespace

bool UiQuery::CanTap(GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  EventSystem& events = _runtime.Get<EventSystem>();
  events.UpdateLayout();
  const auto position = ScreenPosition(object);
  if (!position) return false;
  GameObject* own = EventSystem::FindTapTarget(&object);
  if (!own) return false;
  // A hit reaches the control only through a graphic of its own tree. Under a group that lets
  // rays through, none of them takes hits unless a group further down ignores its parents: a
  // hidden page's controls are answered without a hit test over every layer.
  if (!CanvasGroup::BlocksRaycastsOf(*own) && !HasGroupIgnoringParentsBelow(*own)) return false;
  // The cheap half first: a control that is switched off (a page still fading in) needs no hit test.
  const auto controls = own->GetComponents<Selectable>();
  if (!std::all_of(controls.begin(), controls.end(), [](Selectable* s) { return s->IsInteractable(); })) return false;
  // Laid out just above: the hit test needs no second pass.
  return EventSystem::FindTapTarget(events.Raycast(*position)) == own;
}

bool UiQuery::Click(std::string_view path, int fingerId) {
  GameObject* object = _runtime.Find(path);
  if (!object) {
    _runtime.log().Error("UiQuery: no object at '" + std::string(path) + "'");
    return false;
  }
  return Click(*object, fingerId);
}

bool UiQuery::Click(GameObject& object, int fingerId) {
  _runtime.Get<EventSystem>().UpdateLayout();
  const auto position = ScreenPosition(object);
  if (!position) {
    _runtime.log().Error("UiQuery: '" + object.Path() + "' is not a UI element");
    return false;
  }
  const bool reachable = CanTap(object);
  Tap(*position, fingerId);
  return reachable;
}

void UiQuery::Pointer(int fingerId, bool down, Vector2 p) {
  Input& input = _runtime.Get<Input>();
  input.SetPointer(fingerId, down, input.ScreenToWindow(p));
}

void UiQuery::Tap(Vector2 p, int fingerId) {
  Press(p, fingerId);
  Release(p, fingerId);
}

void UiQuery::Press(Vector2 p, int fingerId) {
  Pointer(fingerId, true, p);
  Step();
}

void UiQuery::MoveTo(Vector2 p, int fingerId) {
  Pointer(fingerId, true, p);
  Step();
}

void UiQuery::Release(Vector2 p, int fingerId) {
  Pointer(fingerId, false, p);
  Step();
}

void UiQuery::Drag(Vector2 from, Vector2 to, int frames, int fingerId) {
  Press(from, fingerId);
  const int steps = std::max(1, frames);
  for (int i = 1; i <= steps; ++i) {
    MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), fingerId);
  }
  Release(to, fingerId);
}

}  // namespace orvane::platform
