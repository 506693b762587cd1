/*
 * Turns a UiRect and a few style values into live UI objects. Rect creates the child object and
 * places it; Image and Text add their component to such an object, and Button builds on Image.
 * Canvas is the separate starting point that gives a tree its root and scaling.
 */
#include "scenes/UiFactory.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvane {

using namespace platform;

// Keeping the reference aspect is fixed here and not a parameter. A caller that needs the whole
// window turns it off on the returned object's CanvasScaler, as the starter scene does for its
// fade.
GameObject& UiFactory::Canvas(Runtime& runtime, const std::string& name, GameObject* parent, int sortingOrder,
                              Vector2 referenceResolution, float matchWidthOrHeight) {
  GameObject* object = runtime.CreateObject(name, parent);
  RectTransform::Of(*object);
  auto& canvas = object->AddComponent<platform::Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  auto& scaler = object->AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(referenceResolution);
  scaler.SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
  scaler.SetMatchWidthOrHeight(matchWidthOrHeight);
  // The game is laid out for a portrait phone; a wider window gets the layout in a centred
  // column with the world beside it.
  scaler.SetKeepReferenceAspect(true);
  return *object;
}

// Size and position are measured against the anchors and pivot, so the five values of a UiRect
// belong together; changing an anchor alone moves or resizes the result.
RectTransform& UiFactory::Rect(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect) {
  GameObject* object = runtime.CreateObject(name, &parent);
  RectTransform& rt = RectTransform::Of(*object);
  rt.SetAnchors(rect.anchorMin, rect.anchorMax);
  rt.SetPivot(rect.pivot);
  rt.SetSizeDelta(rect.size);
  rt.SetAnchoredPosition(rect.position);
  return rt;
}

Image& UiFactory::Image(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                        Color color, const std::string& sprite) {
  RectTransform& rt = Rect(runtime, name, parent, rect);
  // The platform:: prefix is needed: inside a member function the bare name Image finds
  // UiFactory::Image and not the component type. The same holds for Text, Button and Canvas.
  auto& image = rt.gameObject().AddComponent<platform::Image>();
  image.SetColor(color);
  // An empty name sets no sprite, so the image keeps the component's own default and shows the
  // colour given.
  if (!sprite.empty()) image.SetSprite(Sprite{sprite});
  return image;
}

Text& UiFactory::Text(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                      const std::string& text, int fontSize, Color color, TextAnchor alignment, bool bold) {
  RectTransform& rt = Rect(runtime, name, parent, rect);
  auto& label = rt.gameObject().AddComponent<platform::Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetAlignment(alignment);
  // Labels take no pointer hits, so one placed over a button does not catch the press meant for
  // it.
  label.SetRaycastTarget(false);
  if (bold) label.SetFontStyle(FontStyle::Bold);
  return label;
}

Button& UiFactory::Button(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                          Color color, const std::string& sprite) {
  platform::Image& image = Image(runtime, name, parent, rect, color, sprite);
  auto& button = image.gameObject().AddComponent<platform::Button>();
  // The button and its image share one object, and the button is told to use that image as its
  // target graphic.
  button.SetTargetGraphic(&image);
  return button;
}

}  // namespace orvane
