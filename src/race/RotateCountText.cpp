/*
 * Shows a "+N" label above a given point and hands it back to the object pool after LifeSeconds.
 * MakeTemplate builds the object once per instance; Init sets text, place and timer again for each
 * use.
 */
#include "race/RotateCountText.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Runtime.h"
#include "platform/render/TextMesh.h"

namespace orvane {

using namespace platform;

void RotateCountText::Init(int rotateCount, const Vector2& position) {
  if (Text) Text->SetText("+" + std::to_string(rotateCount));
  transform().SetPosition(Vector3(position.x, position.y + HeightAboveCar, 0.0f));
  // A timer left from an earlier Init would despawn the label too soon, so it is stopped before a
  // new one starts.
  StopRoutine(_returnRoutine);
  if (gameObject().activeInHierarchy()) _returnRoutine = StartRoutine(ReturnToPool());
}

Routine RotateCountText::ReturnToPool() {
  co_await WaitSeconds{LifeSeconds};
  runtime().Get<ObjectPool>().Despawn(&gameObject());
}

Template RotateCountText::MakeTemplate() {
  Template recipe;
  recipe.name = TemplateName;
  recipe.build = [](GameObject& root) {
    auto& text = root.AddComponent<TextMesh>();
    text.SetColor(Color::Rgb(255, 214, 64));
    text.SetFontSize(24);
    text.SetCharacterSize(0.2f);
    text.SetFontStyle(FontStyle::Bold);
    root.AddComponent<RotateCountText>().Text = &text;
  };
  return recipe;
}

}  // namespace orvane
