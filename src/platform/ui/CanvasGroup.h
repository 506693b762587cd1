#pragma once

#include "platform/core/Component.h"

namespace orvane::platform {

class GameObject;

// Alpha and input switches for a whole subtree. Enclosing groups combine up to (and including)
// the first one that ignores its parents: alphas multiply, interactable and blocksRaycasts
// must hold on every one. A fully transparent group still takes pointer hits.
class CanvasGroup final : public Component {
 public:
  float alpha() const { return _alpha; }
  // Clamped to 0..1 (NaN reads as 0).
  void SetAlpha(float alpha);
  bool interactable() const { return _interactable; }
  void SetInteractable(bool value) {
    if (value != _interactable) NoteActivityChange();
    _interactable = value;
  }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value) {
    if (value != _blocksRaycasts) NoteActivityChange();
    _blocksRaycasts = value;
  }
  bool ignoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value) {
    if (value != _ignoreParentGroups) NoteActivityChange();
    _ignoreParentGroups = value;
  }

  // The combined values for an element on `object` (groups on the object itself included).
  static float AlphaOf(const GameObject& object);
  static bool InteractableOf(const GameObject& object);
  static bool BlocksRaycastsOf(const GameObject& object);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace orvane::platform
