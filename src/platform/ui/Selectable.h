#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/IPointerPressHandler.h"
#include "platform/ui/IPointerReleaseHandler.h"

namespace orvane::platform {

class Graphic;

enum class SelectableTransition { None, ColorTint };
enum class SelectionState { Normal, Pressed, Selected, Disabled };

// Tints of a control's graphic per state (multiplied with the graphic's own colour).
struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.0f;
};

// Base of the controls a player operates (buttons, text fields): an interactable switch that
// enclosing groups can override, a pressed/disabled state and the tint it puts on its graphic.
// Its own changes re-tint it at once; what the tint depends on elsewhere (groups above, the
// object's graphic) is re-read by the UI system after a frame that changed the tree's make-up.
class Selectable : public Component, public IPointerPressHandler, public IPointerReleaseHandler {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool value);
  // Own flag and every enclosing group's.
  bool IsInteractable() const;

  SelectableTransition transition() const { return _transition; }
  void SetTransition(SelectableTransition transition);
  const ColorBlock& colors() const { return _colors; }
  void SetColors(const ColorBlock& colors);
  // The graphic tinted by the transition; unless set, the first graphic on the same object.
  // Setting null means no graphic.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  SelectionState currentState() const;
  bool isPointerDown() const { return _pointerDown; }
  bool isSelected() const { return _selected; }
  // Makes this the UI's selected object (a text field takes the keyboard).
  void Select();

  void OnPointerPress(const PointerEvent& event) override;
  void OnPointerRelease(const PointerEvent& event) override;

  // Whether a press makes this the selected control. Buttons do not (a tap leaves no lasting
  // highlight on a touch screen); text fields do.
  virtual bool SelectsOnPress() const { return false; }
  // Selection changes from the UI system.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

 protected:
  void ApplyTint();

 private:
  friend class EventSystem;
  ObjectRef<Graphic> _targetGraphic;
  bool _targetSet = false;
  // The object's own Graphic when none was set, looked up again only when its components change.
  mutable ObjectRef<Graphic> _ownGraphic;
  mutable std::uint64_t _ownGraphicVersion = ~std::uint64_t{0};
  // Whether the groups above allow interaction, kept while the tree's make-up stands (group
  // switches count in it): every control asks every frame for its tint.
  bool GroupsInteractable() const;
  mutable bool _groupsInteractable = true;
  // The tree the tint was last worked out in: it can only be stale once that tree changed or
  // something moved between trees.
  bool TintStale() const;
  const GameObject* _tintRoot = nullptr;
  std::uint64_t _tintTree = 0;
  std::uint64_t _tintHierarchy = 0;
  mutable std::uint64_t _groupsHierarchy = 0;
  mutable std::uint64_t _groupsActivity = 0;
  mutable std::uint64_t _groupsTree = 0;
  ColorBlock _colors;
  SelectableTransition _transition = SelectableTransition::ColorTint;
  bool _interactable = true;
  bool _pointerDown = false;
  bool _selected = false;
};

}  // namespace orvane::platform
