/*
 * Keeps a control's interaction state and shows it as a tint on its target graphic. Pointer events
 * and setters change the state, and ApplyTint picks the color from currentState. Selection goes
 * through the EventSystem, where the control is registered while enabled. Generation counters tell
 * when the cached canvas group answer or the last tint may be out of date.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {

void Selectable::Awake() { RectTransform::Of(gameObject()); }

Graphic* Selectable::targetGraphic() const {
  // Once a target was set, even to null, the object's own graphic is no longer looked up.
  if (_targetSet) return _targetGraphic.Get();
  const std::uint64_t version = gameObject().componentsVersion();
  // Looked up again only when the object's component version changes; finding none is remembered
  // as well.
  if (version != _ownGraphicVersion) {
    Graphic* found = GetComponent<Graphic>();
    _ownGraphic = found ? found->RefAs<Graphic>() : ObjectRef<Graphic>();
    _ownGraphicVersion = version;
  }
  return _ownGraphic.Get();
}

void Selectable::OnEnable() {
  runtime().Get<EventSystem>().RegisterSelectable(*this);
  ApplyTint();
}

void Selectable::OnDisable() {
  _pointerDown = false;
  if (auto* events = runtime().Find<EventSystem>()) events->UnregisterSelectable(*this);
  if (_selected) {
    if (auto* events = runtime().Find<EventSystem>()) events->SetSelected(nullptr);
  }
  // Takes the tint off the graphic, which may go on being drawn without this control.
  if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
}

void Selectable::SetInteractable(bool value) {
  const bool changed = value != _interactable;
  _interactable = value;
  // Tested apart from the change: a selected control gives up the selection even when the flag was
  // already false.
  if (!value && _selected) {
    if (auto* events = runtime().Find<EventSystem>()) events->SetSelected(nullptr);
  }
  // The same flag again leaves the tint standing: what else it depends on re-tints by itself.
  if (changed) ApplyTint();
}

bool Selectable::IsInteractable() const { return _interactable && GroupsInteractable(); }

bool Selectable::GroupsInteractable() const {
  // Groups that count sit in this object's tree: a group switched, added or removed there bumps
  // the root's tree generation, a move to another tree the hierarchy generation. Changes in
  // other trees (a race spawning things) leave the answer standing.
  const Runtime& rt = runtime();
  if (rt.activityGeneration() == _groupsActivity && rt.hierarchyGeneration() == _groupsHierarchy) {
    return _groupsInteractable;
  }
  const GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  if (rt.hierarchyGeneration() != _groupsHierarchy || root->treeGeneration() != _groupsTree) {
    _groupsInteractable = CanvasGroup::InteractableOf(gameObject());
    _groupsHierarchy = rt.hierarchyGeneration();
    _groupsTree = root->treeGeneration();
  }
  // Stored even when the groups were not asked again, so the next call can return early without
  // climbing to the root.
  _groupsActivity = rt.activityGeneration();
  return _groupsInteractable;
}

void Selectable::SetTransition(SelectableTransition transition) {
  _transition = transition;
  ApplyTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
  _colors = colors;
  ApplyTint();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The old graphic is reset while still reachable, since later tints go to the new one.
  if (Graphic* old = targetGraphic(); old && old != graphic) old->SetTint(Color::White());
  _targetGraphic = graphic ? graphic->RefAs<Graphic>() : ObjectRef<Graphic>();
  _targetSet = true;
  ApplyTint();
}

SelectionState Selectable::currentState() const {
  // The order sets the priority: disabled hides a press, and a press hides the selection.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pointerDown) return SelectionState::Pressed;
  if (_selected) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::Select() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  runtime().Get<EventSystem>().SetSelected(&gameObject());
}

void Selectable::OnPointerPress(const PointerEvent&) {
  if (!IsInteractable()) return;
  _pointerDown = true;
  // Runs before the tint, so the color is picked after any selection change.
  if (SelectsOnPress()) Select();
  ApplyTint();
}

void Selectable::OnPointerRelease(const PointerEvent&) {
  // Cleared without asking IsInteractable, so a control disabled during a press does not stay
  // pressed.
  _pointerDown = false;
  ApplyTint();
}

bool Selectable::TintStale() const {
  // The hierarchy first: while it stands, the root is the same live object.
  if (_tintRoot == nullptr || runtime().hierarchyGeneration() != _tintHierarchy) return true;
  return _tintRoot->treeGeneration() != _tintTree;
}

void Selectable::ApplyTint() {
  const GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  // Noted before the graphic is looked up, so a control without one also stops counting as stale.
  _tintRoot = root;
  _tintTree = root->treeGeneration();
  _tintHierarchy = runtime().hierarchyGeneration();
  Graphic* g = targetGraphic();
  if (!g) return;
  if (auto* events = runtime().Find<EventSystem>()) ++events->work().controlsTinted;
  if (_transition != SelectableTransition::ColorTint) {
    // Removes a tint left from an earlier ColorTint transition.
    g->SetTint(Color::White());
    return;
  }
  Color c = _colors.normalColor;
  switch (currentState()) {
    case SelectionState::Normal:
      break;
    case SelectionState::Pressed:
      c = _colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = _colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = _colors.disabledColor;
      break;
  }
  const float m = _colors.colorMultiplier;
  // The multiplier scales alpha too: 0.5 makes an opaque color half transparent.
  g->SetTint(Color{c.r * m, c.g * m, c.b * m, c.a * m});
}

}  // namespace orvane::platform
