#include <gtest/gtest.h>

#include "UiFixture.h"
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

  runtime.Destroy(&first);
  auto& second = object->AddComponent<Image>();
  Frame();
  EXPECT_FLOAT_EQ(second.tint().a, control.colors().disabledColor.a) << "the replacement";
}

}  // namespace
}  // namespace orvane::platform::testing
