/*
 * Checks that a Selectable keeps its interactable answer and its tint in step with the object it
 * sits on and the CanvasGroups above it. The tests build controls with the fixture, change a
 * graphic, a group or the parent, run a frame, and then read IsInteractable or the image's tint.
 * The frame in between matters, because the tint is read only after the control has had a chance
 * to apply it.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"

namespace orvane::platform::testing {
namespace {

using SelectableTest = UiFixture;

// Without a target set, the tint goes to the object's own Graphic, whichever one it has now.
TEST_F(SelectableTest, TintFollowsTheGraphicTheObjectHasNow) {
  GameObject* object = runtime.CreateObject("Control", canvasObject);
  Place(*object, 0, 0, 100, 100);
  auto& control = object->AddComponent<Selectable>();
  control.SetInteractable(false);
  Frame();  // nothing to tint yet

  auto& first = object->AddComponent<Image>();
  Frame();
  EXPECT_FLOAT_EQ(first.tint().a, control.colors().disabledColor.a) << "the graphic added later";

  // The old image goes before the new one is added, so a control still holding the first graphic
  // would leave the second untinted. The reference first must not be used from here on.
  runtime.Destroy(&first);
  auto& second = object->AddComponent<Image>();
  Frame();
  EXPECT_FLOAT_EQ(second.tint().a, control.colors().disabledColor.a) << "the replacement";
}


// The group answer is kept across still frames; each way a group can change must still reach it.
TEST_F(SelectableTest, GroupChangesAfterStillFramesReachInteractable) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; whatever they need arrives as
    // a parameter.
    void (*change)(Runtime&, GameObject& panel, GameObject& control, GameObject& elsewhere);
    bool interactable;
  };
  const Case cases[] = {
      {"nothing", [](Runtime&, GameObject&, GameObject&, GameObject&) {}, true},
      {"groupAddedAbove",
       [](Runtime&, GameObject& p, GameObject&, GameObject&) { p.AddComponent<CanvasGroup>().SetInteractable(false); },
       false},
      {"groupSwitchedOff",
       [](Runtime&, GameObject&, GameObject&, GameObject& e) {
         // This group is in a separate tree and not above the control, so closing it must change
         // nothing.
         e.GetComponent<CanvasGroup>()->SetInteractable(false);
       },
       true},
      {"movedUnderAClosedGroup",
       [](Runtime&, GameObject&, GameObject& c, GameObject& e) {
         e.GetComponent<CanvasGroup>()->SetInteractable(false);
         c.SetParent(&e, false);
       },
       false},
      {"groupRemovedAbove",
       [](Runtime& rt, GameObject&, GameObject& c, GameObject& e) {
         auto* group = e.GetComponent<CanvasGroup>();
         group->SetInteractable(false);
         c.SetParent(&e, false);
         // The control stays under the same object, so only the loss of the group can make it
         // interactable again.
         rt.Destroy(group);
       },
       true},
      {"groupDisabledAbove",
       [](Runtime&, GameObject&, GameObject& c, GameObject& e) {
         auto* group = e.GetComponent<CanvasGroup>();
         group->SetInteractable(false);
         c.SetParent(&e, false);
         // The group still says not interactable, but a disabled group has no say.
         group->SetEnabled(false);
       },
       true},
      {"groupIgnoringParents",
       [](Runtime&, GameObject&, GameObject& c, GameObject& e) {
         e.GetComponent<CanvasGroup>()->SetInteractable(false);
         c.SetParent(&e, false);
         // The control's own group is open and cuts off the closed one above it.
         c.AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Objects from earlier cases stay in the runtime, so each case gets its own panel and its own
    // outside group.
    GameObject* panel = runtime.CreateObject(std::string("Panel") + c.name, canvasObject);
    GameObject* object = runtime.CreateObject("Control", panel);
    Place(*object, 0, 0, 100, 100);
    auto& image = object->AddComponent<Image>();
    auto& control = object->AddComponent<Selectable>();
    GameObject* elsewhere = runtime.CreateObject(std::string("Elsewhere") + c.name);
    elsewhere->AddComponent<CanvasGroup>();
    Frame();
    Frame();  // a still frame
    // Every case has to start from an interactable control, or the change would prove nothing; a
    // failure here ends the whole test, later cases included.
    ASSERT_TRUE(control.IsInteractable());

    c.change(runtime, *panel, *object, *elsewhere);
    Frame();
    EXPECT_EQ(control.IsInteractable(), c.interactable);
    const Color expected = c.interactable ? control.colors().normalColor : control.colors().disabledColor;
    // The tint must agree with the answer, so a control that reports the new state but keeps its
    // old colour fails too.
    EXPECT_FLOAT_EQ(image.tint().a, expected.a * control.colors().colorMultiplier);
  }
}

// A closed group in another tree leaves the answer of this one alone, and opening it again later
// still reaches a control that moved there.
TEST_F(SelectableTest, AGroupInAnotherTreeCountsOnlyOnceTheControlIsInIt) {
  GameObject* object = runtime.CreateObject("Control", canvasObject);
  Place(*object, 0, 0, 100, 100);
  auto& control = object->AddComponent<Selectable>();
  GameObject* other = runtime.CreateObject("Other");
  auto& group = other->AddComponent<CanvasGroup>();
  Frame();
  group.SetInteractable(false);
  Frame();
  EXPECT_TRUE(control.IsInteractable());
  // The group was closed in an earlier frame and does not change now, so the move alone has to
  // bring its answer in.
  object->SetParent(other, false);
  Frame();
  EXPECT_FALSE(control.IsInteractable());
  group.SetInteractable(true);
  Frame();
  EXPECT_TRUE(control.IsInteractable());
}

}  // namespace
}  // namespace orvane::platform::testing
