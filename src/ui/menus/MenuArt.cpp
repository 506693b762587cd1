/*
 * Builds the menu's panels, labels and icons in code from a few sprites and plain rectangles.
 * Small helpers make one image or text each, and the icon builders put several of these under an
 * empty holder, placed in fractions of it, so an icon scales with its rect. Parts are created back
 * to front, and that order matters wherever one covers another. The images let pointer presses
 * through, and an icon's on or off look is fixed when it is built.
 */
#include "ui/menus/MenuArt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvane {

using namespace platform;

namespace {

// A part of an icon, in fractions of its holder.
UiRect Part(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

// Turns off raycasts so that decoration laid over a control does not take its presses, and returns
// the same image so calls can be nested.
Image& Decor(Image& image) {
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace

Sprite MenuArt::Rounded(const std::string& name, float radius) {
  Sprite sprite{name};
  // One sprite pixel per canvas unit.
  sprite.pixelsPerUnit = 100.0f;
  // Equal borders keep the corners at their size while the rest stretches: radius 24 on a panel
  // 200 wide leaves 152 between the corners.
  sprite.border = Vector4(radius, radius, radius, radius);
  return sprite;
}

Image& MenuArt::Panel(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect, Color color,
                      float radius) {
  Image& image = Decor(UiFactory::Image(runtime, name, parent, rect, color));
  // Each radius uses the same sprite name; only the border differs, and it takes effect through
  // the sliced type set next.
  image.SetSprite(Rounded("round_panel", radius));
  image.SetType(ImageType::Sliced);
  return image;
}

Image& MenuArt::Disc(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect, Color color) {
  return Decor(UiFactory::Image(runtime, name, parent, rect, color, "circle"));
}

Image& MenuArt::Ring(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect, Color color) {
  return Decor(UiFactory::Image(runtime, name, parent, rect, color, "ring"));
}

// Takes no colour: the white tint leaves the sprite's own colours as they are.
Image& MenuArt::Coin(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect) {
  return Decor(UiFactory::Image(runtime, name, parent, rect, Color::White(), "icon_gold_coin"));
}

Image& MenuArt::Star(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect, Color color) {
  return Decor(UiFactory::Image(runtime, name, parent, rect, color, "icon_trophy_star"));
}

Image& MenuArt::Block(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect, Color color,
                      float degrees) {
  Image& image = Decor(UiFactory::Image(runtime, name, parent, rect, color));
  // Turns the block around z only; at the default of zero the transform is left alone.
  if (degrees != 0.0f) image.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, degrees));
  return image;
}

Text& MenuArt::Label(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                     const std::string& text, int fontSize, Color color, TextAnchor alignment, bool bold) {
  Text& label = UiFactory::Text(runtime, name, parent, rect, text, fontSize, color, alignment, bold);
  // Keeps the text on one line, so a long string can run past its rect instead of breaking.
  label.SetWrap(false);
  return label;
}

// Returns only the front label. The shadow is a separate text that keeps its first string, so a
// caller that changes the label later must also update the object named with the "Shadow" suffix.
Text& MenuArt::ShadowLabel(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                           const std::string& text, int fontSize, Color color, Color shadow, float drop) {
  UiRect below = rect;
  // A label at y = -10 with a drop of 4 gets its shadow at y = -14.
  below.position += Vector2(0.0f, -drop);
  Label(runtime, name + "Shadow", parent, below, text, fontSize, shadow);
  return Label(runtime, name, parent, rect, text, fontSize, color);
}

// The holder draws nothing itself. Parts take fractions of its width and height, so discs and
// rings stay round only when the rect is square.
GameObject& MenuArt::Holder(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect) {
  return UiFactory::Rect(runtime, name, parent, rect).gameObject();
}

// Call it last, so that the slash lies over the finished icon.
void MenuArt::CrossOut(Runtime& runtime, GameObject& holder) {
  // In a holder 100 units square this bar is 16 thick and the red one 10, which leaves a navy rim
  // of 3 along each side and 4 at each end.
  Block(runtime, "SlashEdge", holder, Part(0.02f, 0.42f, 0.98f, 0.58f), Navy, -45.0f);
  Block(runtime, "Slash", holder, Part(0.06f, 0.45f, 0.94f, 0.55f), Red, -45.0f);
}

GameObject& MenuArt::CarIcon(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                             Color color) {
  GameObject& holder = Holder(runtime, name, parent, rect);
  // Cabin, body and wheels share one colour and overlap, so they read as a single silhouette: the
  // cabin starts at 0.42, below the body's top at 0.52.
  Decor(UiFactory::Image(runtime, "Cabin", holder, Part(0.24f, 0.42f, 0.7f, 0.74f), color, "round"));
  Decor(UiFactory::Image(runtime, "Body", holder, Part(0.04f, 0.24f, 0.96f, 0.52f), color, "round"));
  Disc(runtime, "BackWheel", holder, Part(0.14f, 0.08f, 0.36f, 0.3f), color);
  Disc(runtime, "FrontWheel", holder, Part(0.64f, 0.08f, 0.86f, 0.3f), color);
  return holder;
}

GameObject& MenuArt::HouseIcon(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                               Color color) {
  GameObject& holder = Holder(runtime, name, parent, rect);
  // The roof is a square turned on its corner; its lower half disappears into the walls.
  Block(runtime, "Roof", holder, Part(0.2f, 0.38f, 0.8f, 0.98f), color, 45.0f);
  // In a holder 100 units square the turned 60-unit roof is about 85 wide from corner to corner,
  // so it overhangs these 60-unit walls, and its tip reaches about 110, above the holder.
  Block(runtime, "Walls", holder, Part(0.2f, 0.06f, 0.8f, 0.6f), color);
  Block(runtime, "Door", holder, Part(0.42f, 0.06f, 0.58f, 0.34f), NavyDeep);
  return holder;
}

GameObject& MenuArt::CoinStackIcon(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect) {
  GameObject& holder = Holder(runtime, name, parent, rect);
  // The back coin comes first so that the slightly larger front coin covers its lower left part.
  Coin(runtime, "CoinBack", holder, Part(0.36f, 0.34f, 0.98f, 0.96f));
  Coin(runtime, "CoinFront", holder, Part(0.02f, 0.04f, 0.7f, 0.72f));
  return holder;
}

GameObject& MenuArt::LockIcon(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                              Color color) {
  GameObject& holder = Holder(runtime, name, parent, rect);
  Ring(runtime, "Shackle", holder, Part(0.24f, 0.42f, 0.76f, 0.98f), color);
  // Covers the ring up to 0.6, so only the arch above it shows as the shackle.
  Decor(UiFactory::Image(runtime, "Body", holder, Part(0.12f, 0.02f, 0.88f, 0.6f), color, "round"));
  // The keyhole is painted in dark navy, not cut out, so it does not show what lies behind the
  // icon.
  Disc(runtime, "Keyhole", holder, Part(0.42f, 0.22f, 0.58f, 0.38f), NavyDeep);
  return holder;
}

GameObject& MenuArt::SoundIcon(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                               bool off) {
  GameObject& holder = Holder(runtime, name, parent, rect);
  // The off look is both a fainter ink and the slash added at the end.
  const Color ink = off ? Color::White().WithAlpha(0.55f) : Color::White();
  // Two beamed notes: heads, stems and the beam.
  Disc(runtime, "HeadLeft", holder, Part(0.1f, 0.1f, 0.42f, 0.36f), ink);
  Disc(runtime, "HeadRight", holder, Part(0.56f, 0.18f, 0.88f, 0.44f), ink);
  // Each stem ends flush with the right edge of its head, at 0.42 and 0.88.
  Block(runtime, "StemLeft", holder, Part(0.32f, 0.24f, 0.42f, 0.82f), ink);
  Block(runtime, "StemRight", holder, Part(0.78f, 0.32f, 0.88f, 0.9f), ink);
  // The right note sits 0.08 higher than the left, so the beam is tilted to follow the stem tops
  // at 0.82 and 0.9.
  Block(runtime, "Beam", holder, Part(0.32f, 0.74f, 0.88f, 0.9f), ink, 8.0f);
  if (off) CrossOut(runtime, holder);
  return holder;
}

GameObject& MenuArt::VibrationIcon(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect,
                                   bool off) {
  GameObject& holder = Holder(runtime, name, parent, rect);
  const Color ink = off ? Color::White().WithAlpha(0.55f) : Color::White();
  Decor(UiFactory::Image(runtime, "Phone", holder, Part(0.32f, 0.08f, 0.68f, 0.92f), ink, "round"));
  // The screen is opaque and covers the middle of the phone, leaving a frame of ink; it turns
  // lighter when off.
  Block(runtime, "Screen", holder, Part(0.37f, 0.22f, 0.63f, 0.8f), off ? NavyLight : Navy);
  // The bars mirror each other around x = 0.5 and shrink outwards, from 0.4 tall near the phone to
  // 0.24 at the far ones.
  Block(runtime, "BuzzLeftNear", holder, Part(0.2f, 0.3f, 0.25f, 0.7f), ink);
  Block(runtime, "BuzzLeftFar", holder, Part(0.08f, 0.38f, 0.13f, 0.62f), ink);
  Block(runtime, "BuzzRightNear", holder, Part(0.75f, 0.3f, 0.8f, 0.7f), ink);
  Block(runtime, "BuzzRightFar", holder, Part(0.87f, 0.38f, 0.92f, 0.62f), ink);
  if (off) CrossOut(runtime, holder);
  return holder;
}

}  // namespace orvane
