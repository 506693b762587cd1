/*
 * Lays out the garage cards in a scrolling grid and draws each car from flat shapes. Build sizes
 * the scroll content from the number of cars, then BuildCard makes one card at a time, wires its
 * taps to its GarageElement and hands the element its controls. BuildCarPicture reduces the
 * design's outlines to bounding boxes and maps them into the picture frame with one scale and one
 * origin. The cards are built with all their state controls in place; GarageElement decides later
 * which of them show.
 */
#include "garage/GarageListBuilder.h"

#include <algorithm>
#include <string>

#include "garage/GarageElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "race/CarDesign.h"
#include "ui/menus/MenuArt.h"

namespace orvane {

using namespace platform;

namespace {

// The box around a set of points. The empty flag lets the first point set both corners; without it
// the box would always stretch to include (0, 0). It also tells callers that an outline had no
// points.
struct Bounds {
  Vector2 min{0.0f, 0.0f};
  Vector2 max{0.0f, 0.0f};
  bool empty = true;

  void Add(Vector2 p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  Vector2 size() const { return max - min; }
};

Bounds Of(const std::vector<Vector2>& outline) {
  Bounds b;
  for (const Vector2& p : outline) b.Add(p);
  return b;
}

// A rectangle given by its bottom-left corner and size in the parent's bottom-left space.
UiRect Box(Vector2 min, Vector2 size) { return {{0, 0}, {0, 0}, {0, 0}, min, size}; }

// A card control that fills the given columns of a row from the top of the content.
void PlaceCard(RectTransform& card, int column, int row) {
  // Horizontal anchors split the width into equal shares. Outer edges keep a full Gap and inner
  // edges half of one, so two neighbours leave 6 + 6 = 12 between them, the same as at the sides.
  const float share = 1.0f / GarageListBuilder::Columns;
  const float left = column == 0 ? GarageListBuilder::Gap : GarageListBuilder::Gap * 0.5f;
  const float right = column == GarageListBuilder::Columns - 1 ? GarageListBuilder::Gap : GarageListBuilder::Gap * 0.5f;
  // Rows are measured downwards from the top of the content. Row 1 starts at 12 + 1 * (212 + 12) =
  // 236, so its offsets run from -448 to -236. Build uses the same step for the content height, so
  // the two must change together.
  const float top = GarageListBuilder::Gap + row * (GarageListBuilder::CardHeight + GarageListBuilder::Gap);
  card.SetAnchors(Vector2(share * column, 1.0f), Vector2(share * (column + 1), 1.0f));
  card.SetPivot(Vector2(0.5f, 1.0f));
  card.SetOffsetMin(Vector2(left, -top - GarageListBuilder::CardHeight));
  card.SetOffsetMax(Vector2(-right, -top));
}

// A pill-shaped state control along the bottom of a card.
Image& StatePill(Runtime& runtime, const std::string& name, GameObject& card, Color color) {
  // Stretches across the card with 12 units free on each side and below. The radius of 21 is half
  // the height of 42, which makes the ends round; change both together.
  return MenuArt::Panel(runtime, name, card, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {-24, 42}}, color, 21.0f);
}

// The whole card is the button, so the pills below are plain panels without click handlers. A null
// design leaves the stage without a car.
GarageElement& BuildCard(Runtime& runtime, GameObject& content, const CarTemplate& car, const CarDesign* design,
                         int index) {
  const std::string name = "Car" + std::to_string(car.CarId);
  Button& button = UiFactory::Button(runtime, name, content, UiRect::Stretch(), Color::White());
  button.gameObject().GetComponent<Image>()->SetSprite(MenuArt::Rounded("round_card", 18.0f));
  // Cards fill the grid row by row: index 3 lands in column 1 of row 1.
  PlaceCard(RectTransform::Of(button.gameObject()), index % GarageListBuilder::Columns,
            index / GarageListBuilder::Columns);
  GameObject& card = button.gameObject();
  auto& element = card.AddComponent<GarageElement>();
  element.CarID = car.CarId;

  // Picture: the car on a pale stage.
  Image& stage = MenuArt::Panel(runtime, "CarImage", card, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 104}},
                                MenuArt::Pale, 12.0f);
  MenuArt::Panel(runtime, "Floor", stage.gameObject(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 22}},
                 Color::Rgb(200, 212, 244), 10.0f);
  if (design != nullptr) GarageListBuilder::BuildCarPicture(runtime, stage.gameObject(), *design, {160.0f, 96.0f});
  element.CarImage = &stage;

  // The stage ends 114 units below the card's top, so the title fits from 118 to 148. With a card
  // height of 212 the pills begin at 158; a lower card would push them into the title.
  element.TitleText = &MenuArt::Label(runtime, "TitleText", card, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -118}, {-16, 30}},
                                      car.CarName, 21, MenuArt::Ink);

  // The three pills share one rectangle. This works because Refresh lights at most one of them.
  Image& green = StatePill(runtime, "GreenButton", card, MenuArt::Green);
  MenuArt::Label(runtime, "Label", green.gameObject(), UiRect::Stretch(), "\u2714 SELECTED", 18, Color::White());
  Image& purple = StatePill(runtime, "PurpleButton", card, MenuArt::Purple);
  MenuArt::Label(runtime, "Label", purple.gameObject(), UiRect::Stretch(), "SELECT", 18, Color::White());
  Image& orange = StatePill(runtime, "OrangeButton", card, MenuArt::Orange);
  MenuArt::Coin(runtime, "Coin", orange.gameObject(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {26, 26}});
  // Narrowed by 48 and shifted 14 to the right to leave room for the coin.
  element.PriceText = &MenuArt::Label(runtime, "PriceText", orange.gameObject(),
                                      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {14, 0}, {-48, 0}}, "0", 19, Color::White());
  element.GreenButton = &green.gameObject();
  element.PurpleButton = &purple.gameObject();
  element.OrangeButton = &orange.gameObject();

  // Locked: the card dims and shows a padlock over the picture.
  Image& locked =
      MenuArt::Panel(runtime, "LockedOverlay", card, UiRect::Stretch(), MenuArt::NavyDeep.WithAlpha(0.5f), 18.0f);
  // 62 below the top is the middle of the stage, which starts at 10 and is 104 high, so the
  // padlock is centred on the picture.
  MenuArt::LockIcon(runtime, "Lock", locked.gameObject(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -62}, {44, 52}},
                    Color::White());
  element.LockedOverlay = &locked.gameObject();

  button.onClick.Add(&element, &GarageElement::OnButtonClicked);

  // The details control sits over the picture's corner and takes its own taps; the card keeps
  // its select and buy tap.
  Button& details = UiFactory::Button(runtime, "DetailsButton", card, {{1, 1}, {1, 1}, {1, 1}, {-14, -14}, {40, 40}},
                                      MenuArt::NavyLight, "circle");
  MenuArt::Label(runtime, "Label", details.gameObject(), UiRect::Stretch(), "i", 22, Color::White());
  details.onClick.Add(&element, &GarageElement::OnDetailsButtonClicked);
  return element;
}

}  // namespace

// Shapes are added from back to front: shadow, roof, glass, pillar, lower body, trim, lights and
// wheels. Changing the order would let a larger shape hide a smaller one. A design without a body
// outline draws nothing, while one without a cabin only loses its roof and windows.
void GarageListBuilder::BuildCarPicture(Runtime& runtime, GameObject& frame, const CarDesign& design,
                                        Vector2 frameSize) {
  const Bounds body = Of(design.BodyOutline);
  const Bounds cabin = Of(design.CabinOutline);
  if (body.empty) return;
  // The picture's height runs from the underside of the lower wheel to the higher of the body top
  // and the cabin top, with a little extra for the roof edge.
  const float wheelBottom = std::min(design.BackWheel.y, design.FrontWheel.y) - design.WheelRadius;
  const float top = std::max(body.max.y, cabin.empty ? body.max.y : cabin.max.y + 0.06f);
  const Vector2 extent(body.size().x, top - wheelBottom);
  // The tighter direction sets the scale, so the car keeps its proportions. In a frame of 160 by
  // 96 there is room for 144 by 82; a car 4 long and 1.5 high gives min(36, 54.7) = 36.
  const float scale = std::min((frameSize.x - 16.0f) / extent.x, (frameSize.y - 14.0f) / extent.y);
  // Metres in the car's frame to the frame's bottom-left space, centred, wheels on the floor.
  const Vector2 origin((frameSize.x - extent.x * scale) * 0.5f - body.min.x * scale, 8.0f - wheelBottom * scale);
  // Converts positions only. Lengths have no origin and are multiplied by scale alone, as in the
  // sizes below.
  auto map = [&](Vector2 p) { return origin + p * scale; };

  GameObject& picture = UiFactory::Rect(runtime, "Picture", frame, UiRect::Stretch()).gameObject();
  // The shadow stops 0.1 short of the body at each end and straddles the wheel line, from 0.05
  // below it to 0.07 above.
  const Vector2 shadowMin = map(Vector2(body.min.x + 0.1f, wheelBottom - 0.05f));
  MenuArt::Disc(runtime, "Shadow", picture, Box(shadowMin, Vector2((extent.x - 0.2f) * scale, 0.12f * scale)),
                Color::Black().WithAlpha(0.18f));

  // The shell: a roof over the windows and the full-length lower body.
  const float belt = cabin.empty ? (body.min.y + body.max.y) * 0.5f : cabin.min.y + 0.02f;
  if (!cabin.empty) {
    const Vector2 roofMin = map(Vector2(cabin.min.x - 0.08f, cabin.min.y - 0.04f));
    const Vector2 roofMax = map(Vector2(cabin.max.x + 0.08f, std::min(body.max.y, cabin.max.y + 0.07f)));
    MenuArt::Panel(runtime, "Roof", picture, Box(roofMin, roofMax - roofMin), design.BodyColor, 0.12f * scale);
    const Vector2 glassMin = map(cabin.min + Vector2(0.03f, 0.02f));
    const Vector2 glassMax = map(cabin.max - Vector2(0.03f, 0.02f));
    MenuArt::Panel(runtime, "Windows", picture, Box(glassMin, glassMax - glassMin), design.WindowColor, 0.07f * scale);
    // The pillar between the side windows.
    const float pillar = (cabin.min.x + cabin.max.x) * 0.5f;
    const Vector2 pillarMin = map(Vector2(pillar - 0.03f, cabin.min.y));
    MenuArt::Block(runtime, "Pillar", picture, Box(pillarMin, Vector2(0.06f * scale, cabin.size().y * scale)),
                   design.BodyColor);
  }
  const Vector2 lowerMin = map(Vector2(body.min.x, body.min.y));
  const Vector2 lowerMax = map(Vector2(body.max.x, belt));
  MenuArt::Panel(runtime, "Body", picture, Box(lowerMin, lowerMax - lowerMin), design.BodyColor, 0.14f * scale);
  if (!design.AccentOutline.empty()) {
    const Bounds accent = Of(design.AccentOutline);
    const Vector2 accentMin = map(accent.min);
    // At least 2 units each way, so a thin stripe stays visible on a small picture: 0.04 at a
    // scale of 36 would be only 1.44.
    const Vector2 accentSize = glm::max(accent.size() * scale, Vector2(2.0f));
    MenuArt::Panel(runtime, "Accent", picture, Box(accentMin, accentSize), design.AccentColor,
                   std::min(accentSize.x, accentSize.y) * 0.5f);
  }
  // Head and tail lights.
  const Vector2 lampSize(0.1f * scale, 0.08f * scale);
  // The car faces towards larger x: the head light ends flush with the body's right edge and the
  // tail light starts at its left.
  MenuArt::Panel(runtime, "HeadLight", picture, Box(map(Vector2(body.max.x - 0.1f, belt - 0.14f)), lampSize),
                 Color::Rgb(255, 236, 150), 2.0f);
  MenuArt::Panel(runtime, "TailLight", picture, Box(map(Vector2(body.min.x, belt - 0.14f)), lampSize),
                 Color::Rgb(230, 50, 50), 2.0f);

  for (const auto& [wheelName, centre] :
       {std::pair{"BackWheel", design.BackWheel}, std::pair{"FrontWheel", design.FrontWheel}}) {
    const float r = design.WheelRadius;
    Image& tyre = MenuArt::Disc(runtime, wheelName, picture, Box(map(centre - Vector2(r)), Vector2(2.0f * r * scale)),
                                design.WheelColor);
    // Anchored to fractions of the tyre, so the hub stays at 44 percent of its diameter at
    // whatever scale the car is drawn.
    MenuArt::Disc(runtime, "Hub", tyre.gameObject(), {{0.28f, 0.28f}, {0.72f, 0.72f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                  design.HubColor);
  }
}

std::vector<GarageElement*> GarageListBuilder::Build(Runtime& runtime, GameObject& area,
                                                     const std::vector<CarTemplate>& cars,
                                                     const DesignLookup& designOf) {
  // The viewport: it clips the cards and takes the drags between them.
  GameObject& viewport = UiFactory::Image(runtime, "Viewport", area, UiRect::Stretch(), Color::Clear()).gameObject();
  viewport.AddComponent<RectMask>();
  auto& scroll = viewport.AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);

  // Rounds up, so an odd car still gets a row: 5 cars give (5 + 1) / 2 = 3 rows and a height of 12
  // + 3 * 224 = 684. No cars give 0 rows.
  const int rows = (static_cast<int>(cars.size()) + Columns - 1) / Columns;
  const float height = Gap + rows * (CardHeight + Gap);
  RectTransform& content =
      UiFactory::Rect(runtime, "Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height}});
  scroll.SetContent(&content);

  std::vector<GarageElement*> elements;
  elements.reserve(cars.size());
  int index = 0;
  for (const CarTemplate& car : cars) {
    // An empty lookup function would throw when called, so it is tested first and the card is
    // built without a picture.
    elements.push_back(&BuildCard(runtime, content.gameObject(), car, designOf ? designOf(car.CarId) : nullptr, index));
    ++index;
  }
  return elements;
}

}  // namespace orvane
