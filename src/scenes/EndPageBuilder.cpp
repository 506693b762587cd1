/*
 * Builds the end-of-level page and the new-car reward page, with its 3D scene, as objects made in
 * code. Build creates a canvas carrying an EndGamePage, then passes that component through a chain
 * of helpers; each creates one part, stores the pointers the page needs in its fields and hooks
 * button clicks to its handlers. The order matters: the slider must exist before the controls, and
 * the gold counter before the flying coins, because the later helpers read fields or pointers set
 * by the earlier ones. The reward page comes last, since it needs the finished end page object.
 * Everything is left hidden, so showing either page is up to the page components.
 */
#include "scenes/EndPageBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/CarDesign.h"
#include "race/GameplayController.h"
#include "scenes/CarTemplates.h"
#include "scenes/UiFactory.h"
#include "ui/menus/CarRewardContainer.h"
#include "ui/menus/CollectCoinUI.h"
#include "ui/menus/EndGamePage.h"
#include "ui/menus/MenuArt.h"
#include "ui/menus/RewardPage.h"
#include "ui/menus/RewardedSliderUI.h"

namespace orvane {

using namespace platform;

namespace {

// Number of coin images made for the collect effect; BuildCoins puts one transform per coin into
// the effect's list.
constexpr int CoinImageCount = 8;
// Width of the multiplier strip on the page. BuildSlider derives its scale from this, so changing
// it resizes bands, gaps and needle without touching the claim units.
constexpr float SliderWidth = 330.0f;

constexpr Color Backdrop = Color::Rgb(12, 16, 40, 235);
constexpr Color White = Color::White();
constexpr Color Shadow = Color::Rgb(8, 10, 28, 200);

// Places a rectangle by its centre, measured from the parent's centre. For example, {0, 300} with
// size {430, 70} covers x from -215 to 215 and y from 265 to 335.
UiRect At(Vector2 position, Vector2 size) { return UiRect::Centered(position, size); }

// Text made here never takes hits, so a label lying over a button leaves the click to the button
// below it.
Text& Label(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect, const std::string& text,
            int size, Color color = White) {
  Text& label = MenuArt::Label(runtime, name, parent, rect, text, size, color);
  label.SetRaycastTarget(false);
  return label;
}

// A rounded, coloured control with a bold caption; the caption never takes the hit.
Button& PillButton(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect, Color color,
                   Text** caption, const std::string& text, int fontSize) {
  // The corner radius is half the height, which makes the ends full half circles: a button 84 high
  // gets a radius of 42. Sliced drawing keeps those corners round while the middle stretches to
  // the button's width.
  Button& button = UiFactory::Button(runtime, name, parent, rect, color);
  if (auto* image = button.gameObject().GetComponent<Image>()) {
    image->SetSprite(MenuArt::Rounded("round_panel", rect.size.y * 0.5f));
    image->SetType(ImageType::Sliced);
  }
  Text& label = Label(runtime, name + "Text", button.gameObject(), UiRect::Stretch(), text, fontSize);
  // The caption pointer is optional; callers that want to adjust or keep the text pass an address,
  // others may pass null.
  if (caption != nullptr) *caption = &label;
  return button;
}

// The little "watch a video" mark on rewarded controls.
void VideoMark(Runtime& runtime, GameObject& parent, Vector2 position) {
  // The position counts from the parent's centre. At -112 in a button 300 wide, the disc's centre
  // is 38 from the left edge and the disc covers 18 to 58.
  Image& disc = MenuArt::Disc(runtime, "VideoMark", parent, At(position, {40, 40}), White);
  MenuArt::Block(runtime, "Play", disc.gameObject(), At({2, 0}, {12, 16}), MenuArt::Green, 0.0f);
}

// Besides filling GoldText, this hands the coin icon's transform back through coinTarget, a
// reference to the caller's pointer, so that BuildCoins can later use the icon as the target of
// the flying coins.
void BuildGoldCounter(Runtime& runtime, GameObject& page, EndGamePage& endPage, RectTransform*& coinTarget) {
  Image& bar = MenuArt::Panel(runtime, "GoldCounter", page,
                              UiRect::Anchored({1.0f, 1.0f}, {1.0f, 1.0f}, {-16, -18}, {150, 44}), MenuArt::NavyDeep,
                              22);
  // The icon is centred 20 from the bar's left edge and is 38 wide, so it ends at 39; the amount
  // starts at 44 and grows to the right from there, which keeps longer numbers clear of the coin.
  Image& coin = MenuArt::Coin(runtime, "GoldIcon", bar.gameObject(),
                              UiRect::Anchored({0.0f, 0.5f}, {0.5f, 0.5f}, {20, 0}, {38, 38}));
  coinTarget = &coin.rectTransform();
  endPage.GoldText = &MenuArt::Label(runtime, "GoldText", bar.gameObject(),
                                     UiRect::Anchored({0.0f, 0.5f}, {0.0f, 0.5f}, {44, 0}, {100, 40}), "0", 24,
                                     White, TextAnchor::MiddleLeft);
  endPage.GoldText->SetRaycastTarget(false);
}

void BuildTitle(Runtime& runtime, GameObject& page, EndGamePage& endPage) {
  // A fan of faint rays and stars behind the title, only after a win.
  GameObject& decor = UiFactory::Rect(runtime, "WinDecor", page, UiRect::Stretch()).gameObject();
  // The glow shares its centre with the title at {0, 300}, so the rays fan out from behind the
  // text.
  GameObject& glow = UiFactory::Rect(runtime, "TitleGlow", decor, At({0, 300}, {10, 10})).gameObject();
  // Each ray is a bar through the centre and shows on both sides of it, so half a turn is enough:
  // 8 bars at steps of 22.5 degrees run from 0 to 157.5 and give 16 evenly spaced spokes. A ninth
  // would lie on the first.
  for (int i = 0; i < 8; ++i) {
    MenuArt::Block(runtime, "Ray" + std::to_string(i), glow, At({0, 0}, {26, 420}), Color::Rgb(255, 220, 120, 26),
                   22.5f * static_cast<float>(i));
  }
  MenuArt::Star(runtime, "StarLeft", decor, At({-165, 362}, {34, 34}), MenuArt::Yellow);
  MenuArt::Star(runtime, "StarRight", decor, At({165, 362}, {34, 34}), MenuArt::Yellow);
  MenuArt::Star(runtime, "StarTop", decor, At({0, 372}, {46, 46}), MenuArt::Yellow);
  // Rays and stars hang under one object, so switching that object shows or hides all of them
  // while the title stays.
  endPage.WinDecor = &decor;
  endPage.LevelText = &Label(runtime, "LevelText", page, At({0, 300}, {430, 70}), "LEVEL COMPLETED!", 38);
  endPage.LevelText->SetRaycastTarget(false);
}

void BuildGoldGain(Runtime& runtime, GameObject& page, EndGamePage& endPage) {
  GameObject& gold = UiFactory::Rect(runtime, "GoldParent", page, At({0, 200}, {260, 80})).gameObject();
  MenuArt::Panel(runtime, "Back", gold, UiRect::Stretch(), MenuArt::Navy, 40);
  MenuArt::Coin(runtime, "Coin", gold, UiRect::Anchored({0.0f, 0.5f}, {0.5f, 0.5f}, {44, 0}, {60, 60}));
  endPage.DeltaGoldText =
      &MenuArt::Label(runtime, "DeltaGoldText", gold, UiRect::Anchored({0.0f, 0.5f}, {0.0f, 0.5f}, {84, 0}, {170, 70}),
                      "+40", 42, MenuArt::Yellow, TextAnchor::MiddleLeft);
  endPage.DeltaGoldText->SetRaycastTarget(false);
  // The page gets the parent object too, so panel, coin and amount can be switched or moved as
  // one.
  endPage.GoldParent = &gold;
}

void BuildRewardBar(Runtime& runtime, GameObject& page, EndGamePage& endPage) {
  GameObject& container = UiFactory::Rect(runtime, "RewardContainer", page, At({0, 90}, {360, 90})).gameObject();
  Label(runtime, "Caption", container, UiRect::Anchored({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {360, 30}), "NEW CAR", 20,
        MenuArt::Pale);
  // The bar takes the left 290 of the 360 wide container; the badge takes the right 60, which
  // leaves a gap of 10 between them.
  GameObject& bar =
      MenuArt::Panel(runtime, "Bar", container, UiRect::Anchored({0.0f, 0.0f}, {0.0f, 0.0f}, {0, 10}, {290, 40}),
                     MenuArt::NavyDeep, 20)
          .gameObject();
  // The fill stretches with the bar and is 10 smaller in each direction, so a dark edge of 5 stays
  // visible all round: 280 by 30 inside 290 by 40.
  Image& fill = UiFactory::Image(runtime, "RewardFillImage", bar, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}},
                                 MenuArt::Orange);
  fill.SetRaycastTarget(false);
  // Filled drawing reveals the image from the left according to the fill amount, so progress is
  // shown by changing one number between 0 and 1 and the rectangle keeps its size.
  fill.SetType(ImageType::Filled);
  fill.SetFillMethod(FillMethod::Horizontal);
  fill.SetFillOrigin(FillOrigin::Left);
  fill.SetFillAmount(0.0f);
  endPage.RewardFillImage = &fill;
  endPage.RewardPercentageText = &Label(runtime, "RewardPercentageText", bar, UiRect::Stretch(), "0%", 22);
  MenuArt::Disc(runtime, "CarBadge", container, UiRect::Anchored({1.0f, 0.0f}, {1.0f, 0.0f}, {0, 0}, {60, 60}),
                MenuArt::Purple);
  // The offsets centre the icon on the badge: it covers 310 to 350 across and 14 to 46 up, so its
  // middle is at {330, 30}, the same as the disc's.
  MenuArt::CarIcon(runtime, "CarIcon", container, UiRect::Anchored({1.0f, 0.0f}, {1.0f, 0.0f}, {-10, 14}, {40, 32}),
                   White);
  endPage.RewardContainer = &container;
}

// Colours a band by its multiplier. Any value other than 5, 4 or 3 falls to red, so a new
// multiplier still gets a visible band.
Color BandColor(int multiplier) {
  switch (multiplier) {
    case 5:
      return MenuArt::Green;
    case 4:
      return MenuArt::Yellow;
    case 3:
      return MenuArt::Orange;
    default:
      return MenuArt::Red;
  }
}

void BuildSlider(Runtime& runtime, GameObject& page, EndGamePage& endPage) {
  RectTransform& rect = UiFactory::Rect(runtime, "RewardedSlider", page, At({0, -30}, {SliderWidth, 64}));
  GameObject& slider = rect.gameObject();
  // The bands and the needle share one track laid out in the needle's own units (the claim reads
  // the needle's x there); the track is stretched to the strip's width as a whole.
  const float maxX = RewardedSliderUI::DefaultMaxX;
  // Page units per track unit. If maxX were 100, stretch would be 1.65 and the track 200 wide,
  // shown as 330. Sizes meant in page units are divided by stretch below, because the track's
  // scale multiplies them again.
  const float stretch = SliderWidth / (2.0f * maxX);
  RectTransform& track = UiFactory::Rect(runtime, "Track", slider, At({0, 0}, {2.0f * maxX, 64.0f / stretch}));
  track.transform().SetLocalScale(Vector3(stretch, stretch, 1.0f));
  GameObject& bands = track.gameObject();
  // Divided by stretch so the gap comes out as 1.5 on the page whatever maxX is.
  const float gap = 1.5f / stretch;
  int index = 0;
  for (const RewardedSliderUI::Band& band : RewardedSliderUI::Bands(maxX)) {
    const float centre = 0.5f * (band.from + band.to);
    // The gap is taken off the width while the centre stays put, so each band loses half of it on
    // either side. The clamp stops a band narrower than the gap from getting a negative width.
    const float width = std::max(band.to - band.from - gap, 0.0f);
    Image& cell = MenuArt::Block(runtime, "Band" + std::to_string(index++), bands,
                                 At({centre, 0}, {width, 44.0f / stretch}), BandColor(band.multiplier));
    // The font size must be a whole number, so it is rounded after the division. With a stretch of
    // 1.65, 18 becomes 10.9, then 11, and shows at about 18.
    Label(runtime, "Text", cell.gameObject(), UiRect::Stretch(), "x" + std::to_string(band.multiplier),
          static_cast<int>(std::lround(18.0f / stretch)), MenuArt::Ink);
  }
  // The needle must stay a direct child of the track, next to the bands. Only then is its x in the
  // same units as the bands' from and to; under another parent the claim would compare unlike
  // numbers.
  RectTransform& needle = UiFactory::Rect(runtime, "Needle", bands, At({0, 0}, {14 / stretch, 64 / stretch}));
  MenuArt::Block(runtime, "Stem", needle.gameObject(), At({0, 0}, {6 / stretch, 60 / stretch}), White);
  MenuArt::Disc(runtime, "Head", needle.gameObject(), At({0, 32 / stretch}, {18 / stretch, 18 / stretch}), White);
  auto& ui = slider.AddComponent<RewardedSliderUI>();
  ui.SliderTransform = &needle;
  endPage.RewardedSliderUI = &ui;
  endPage.RewardedGoldText = &Label(runtime, "RewardedGoldText", slider,
                                    UiRect::Anchored({0.5f, 1.0f}, {0.5f, 0.0f}, {0, 6}, {300, 28}), "+160", 20,
                                    MenuArt::Yellow);
}

// Needs BuildSlider to have run, because the claim button's caption and click handler are attached
// to endPage.RewardedSliderUI.
void BuildControls(Runtime& runtime, GameObject& page, EndGamePage& endPage) {
  Text* caption = nullptr;
  Button& claim = PillButton(runtime, "MultipleRewardButton", page, At({0, -130}, {300, 84}), MenuArt::Green, &caption,
                             "CLAIM +160", 32);
  // Moves the caption's left edge in by 50 to make room for the video mark, so the text is laid
  // out in the remaining 250 of the button's width.
  caption->rectTransform().SetOffsetMin({50, 0});
  VideoMark(runtime, claim.gameObject(), {-112, 0});
  endPage.MultipleRewardButton = &claim;
  // Kept here at once, because the same caption variable is overwritten when the skip button is
  // built below.
  endPage.RewardedSliderUI->RewardGoldText = caption;
  claim.onClick.Add(endPage.RewardedSliderUI, &RewardedSliderUI::OnRewardedButtonClicked);

  GameObject& counter = UiFactory::Rect(runtime, "CounterParent", page, At({0, 40}, {150, 150})).gameObject();
  MenuArt::Disc(runtime, "Back", counter, UiRect::Stretch(), MenuArt::NavyDeep);
  Image& fill = MenuArt::Disc(runtime, "RewardedCounterFill", counter, UiRect::Stretch(), MenuArt::Orange);
  // The fill sweeps round from the top as its amount changes. The inner disc, 118 wide, covers the
  // middle of the 150 wide fill, so the countdown reads as a ring 16 thick with the number inside
  // it.
  fill.SetType(ImageType::Filled);
  fill.SetFillMethod(FillMethod::Radial360);
  fill.SetFillOrigin(RadialOrigin::Top);
  MenuArt::Disc(runtime, "Inner", counter, At({0, 0}, {118, 118}), MenuArt::Navy);
  endPage.RewardedCounterFill = &fill;
  endPage.CounterText = &Label(runtime, "CounterText", counter, UiRect::Stretch(), "5", 64);
  endPage.CounterParent = &counter;
  endPage.RetryHint =
      &Label(runtime, "RetryHint", page, At({0, 60}, {420, 110}), "SO CLOSE!\nHAVE ANOTHER GO", 34, MenuArt::Yellow);
  // Starts hidden, since it lies over the same area as the counter and the two would overlap.
  endPage.RetryHint->gameObject().SetActive(false);

  // Has the same place and size as the claim button, so the page must show only one of the two at
  // a time. Neither is hidden here.
  Button& skip = PillButton(runtime, "SkipLevelButton", page, At({0, -130}, {300, 84}), MenuArt::Orange, &caption,
                            "SKIP LEVEL", 32);
  caption->rectTransform().SetOffsetMin({50, 0});
  VideoMark(runtime, skip.gameObject(), {-112, 0});
  skip.onClick.Add(&endPage, &EndGamePage::OnSkipLevelButtonClicked);
  endPage.SkipLevelButton = &skip;

  // The clear colour leaves only the words visible. The label takes no hits, so clicks land on the
  // button's own box of 260 by 60.
  Button& next = UiFactory::Button(runtime, "NoThanksButton", page, At({0, -260}, {260, 60}), Color::Clear());
  // A group on the button lets one alpha value fade the button and its text together.
  endPage.NoThanksGroup = &next.gameObject().AddComponent<CanvasGroup>();
  endPage.NoThanksText = &Label(runtime, "NoThanksText", next.gameObject(), UiRect::Stretch(), "NO THANKS", 28,
                                MenuArt::Pale);
  next.onClick.Add(&endPage, &EndGamePage::OnNextButtonClicked);
  endPage.NoThanksButton = &next.gameObject();
}

// Takes the canvas as root instead of the page, so the coins are outside the page's CanvasGroup
// and are not faded or switched off with it. The component sits on the root as well, so it stays
// active while the coin container is inactive.
void BuildCoins(Runtime& runtime, GameObject& root, EndGamePage& endPage, RectTransform* target) {
  auto& collect = root.AddComponent<CollectCoinUI>();
  // Placed at {0, 200}, the centre of the gold gain panel, so the coins start from the amount just
  // won.
  GameObject& container = UiFactory::Rect(runtime, "CollectCoinContainer", root, At({0, 200}, {10, 10})).gameObject();
  for (int i = 0; i < CoinImageCount; ++i) {
    Image& coin = MenuArt::Coin(runtime, "Coin" + std::to_string(i), container, At({0, 0}, {40, 40}));
    collect.GoldTransforms.push_back(&coin.rectTransform());
  }
  collect.CollectCoinContainer = &container;
  collect.TargetTransform = target;
  collect.GoldText = endPage.GoldText;
  container.SetActive(false);
  endPage.CollectCoinUI = &collect;
}

// ---- reward scene ----

std::shared_ptr<Material> Paint(Color color, const std::string& name) { return Material::Create(color, name); }

// Creates a bare object under the parent; the position is local, so moving the parent carries the
// shape along.
GameObject& Shape(Runtime& runtime, const std::string& name, GameObject& parent, Vector3 position) {
  GameObject* object = runtime.CreateObject(name, &parent);
  object->transform().SetLocalPosition(position);
  return *object;
}

// Builds a display copy of a car from its design, made of shapes alone with no physics. It is
// returned inactive, so a car shows only once it has been picked and switched on.
GameObject& CarModel(Runtime& runtime, GameObject& parent, const CarDesign& design) {
  GameObject& model = Shape(runtime, "Car" + std::to_string(design.CarId), parent, {0, 0, 0});
  auto& shell = Shape(runtime, "Body", model, {0, 0, 0}).AddComponent<ShapeRenderer>();
  shell.SetPolygon(design.BodyOutline, design.BodyDepth);
  shell.SetMaterial(Paint(design.BodyColor, "RewardBody"));
  // Cabin and accent are optional: a design with an empty outline simply gets no such part.
  if (!design.CabinOutline.empty()) {
    auto& cabin = Shape(runtime, "Cabin", model, {0, 0, 0}).AddComponent<ShapeRenderer>();
    // The cabin is 15 percent shallower than the body, so it sits inside the body's sides.
    cabin.SetPolygon(design.CabinOutline, design.BodyDepth * 0.85f);
    cabin.SetMaterial(Paint(design.WindowColor, "RewardCabin"));
  }
  if (!design.AccentOutline.empty()) {
    auto& accent = Shape(runtime, "Accent", model, {0, 0, 0}).AddComponent<ShapeRenderer>();
    // Slightly deeper than the body, so the accent's faces stand just clear of it. At equal depth
    // the faces would share a plane and could flicker.
    accent.SetPolygon(design.AccentOutline, design.BodyDepth * 1.02f);
    accent.SetMaterial(Paint(design.AccentColor, "RewardAccent"));
  }
  // One tyre and one hub material are shared by the car's four wheels, so recolouring either one
  // changes all four.
  const auto tyre = Paint(design.WheelColor, "RewardTyre");
  const auto hub = Paint(design.HubColor, "RewardHub");
  const float side = design.BodyDepth * 0.5f;
  const Vector2 axles[] = {design.BackWheel, design.FrontWheel};
  int index = 0;
  for (const Vector2& axle : axles) {
    // Wheels are numbered axle by axle: 0 and 1 are the back pair, 2 and 3 the front pair, with
    // the negative z side first. The sides lie at half the body depth, so a deeper car gets a
    // wider track.
    for (float z : {-side, side}) {
      GameObject& wheel = Shape(runtime, "Wheel" + std::to_string(index++), model, {axle.x, axle.y, z});
      auto& tyreShape = wheel.AddComponent<ShapeRenderer>();
      tyreShape.SetCylinder(design.WheelRadius, 0.22f, 20);
      tyreShape.SetMaterial(tyre);
      auto& cap = Shape(runtime, "Hub", wheel, {0, 0, 0}).AddComponent<ShapeRenderer>();
      // The hub is 0.24 thick against the tyre's 0.22, so it shows in front of the tyre's face
      // instead of being buried in it.
      cap.SetCylinder(design.WheelRadius * 0.45f, 0.24f, 12);
      cap.SetMaterial(hub);
    }
  }
  model.SetActive(false);
  return model;
}

// Builds the 3D stage as a separate root object, not under the canvas, and gives the page pointers
// to it. Its parts are placed in depth along z: the car and turntable at 7, the backdrop at 14.
GameObject& BuildRewardScene(Runtime& runtime, RewardPage& rewardPage) {
  GameObject* root = runtime.CreateObject(EndPageBuilder::RewardScenePath);
  // Backdrop: a wheel of light and dark wedges far behind the car, spinning slowly.
  GameObject& backdrop = Shape(runtime, "Backdrop", *root, {0, 0, 14});
  constexpr int Wedges = 16;
  constexpr float Radius = 16.0f;
  const auto light = Paint(Color::Rgb(120, 92, 236), "RewardRayLight");
  const auto dark = Paint(Color::Rgb(70, 48, 170), "RewardRayDark");
  for (int i = 0; i < Wedges; ++i) {
    // Each wedge spans 22.5 degrees. Wedge 0 has corners at {0, 0}, {16, 0} and about {14.78,
    // 6.12}, and each wedge ends at the angle where the next begins, so no gaps open between them.
    const float a0 = 6.2831853f * static_cast<float>(i) / Wedges;
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / Wedges;
    auto& wedge = Shape(runtime, "Ray" + std::to_string(i), backdrop, {0, 0, 0}).AddComponent<ShapeRenderer>();
    wedge.SetPolygon({{0, 0}, {Radius * std::cos(a0), Radius * std::sin(a0)}, {Radius * std::cos(a1), Radius * std::sin(a1)}},
                     0.1f);
    // The colours alternate, which needs an even wedge count: with 16, the dark wedge 15 meets the
    // light wedge 0. An odd count would put two light wedges side by side.
    wedge.SetMaterial(i % 2 == 0 ? light : dark);
  }
  // The turntable under the car.
  GameObject& table = Shape(runtime, "Turntable", *root, {0, -1.05f, 7.0f});
  // Cylinders are built with their axis along z, as the wheels use them, so a quarter turn about x
  // lays the disc flat. From here on the table's local z is vertical, including the rim's offset.
  table.transform().SetLocalRotation(Rotation::Euler(90.0f, 0.0f, 0.0f));
  auto& disc = table.AddComponent<ShapeRenderer>();
  disc.SetCylinder(1.6f, 0.18f, 40);
  disc.SetMaterial(Paint(Color::Rgb(44, 56, 110), "RewardTable"));
  auto& rim = Shape(runtime, "Rim", table, {0, 0, 0.02f}).AddComponent<ShapeRenderer>();
  // Wider than the disc by 0.1 but thinner, so it shows as a yellow band round the edge.
  rim.SetCylinder(1.7f, 0.12f, 40);
  rim.SetMaterial(Paint(Color::Rgb(255, 198, 40), "RewardRim"));

  GameObject& carContainer = Shape(runtime, "CarContainer", *root, {0, -0.55f, 7.0f});
  std::vector<GameObject*> models;
  // Models are added in design order, and car i is at index i there, so a car id can be used
  // directly as an index into CarModels. Keep this order if cars are filtered or sorted.
  for (const CarDesign& design : CarTemplates::Designs()) models.push_back(&CarModel(runtime, carContainer, design));

  auto& helper = root->AddComponent<CarRewardContainer>();
  helper.BackgroundSprite = &backdrop.transform();
  helper.RewardObject = &carContainer.transform();

  rewardPage.RewardScene = root;
  rewardPage.CarModels = models;
  rewardPage.CarContainer = &carContainer.transform();
  rewardPage.BackgroundSprite = &backdrop.transform();
  // Switched off only after every part is built, so the stage is neither drawn nor updated until
  // the page turns it on.
  root->SetActive(false);
  return *root;
}

// Builds the reward canvas, its buttons and the 3D stage. endPage.Page must already be set,
// because its value is copied here; the camera may be null if none was found.
RewardPage& BuildRewardPage(Runtime& runtime, EndGamePage& endPage, GameplayController& flow, Transform* camera) {
  GameObject& canvas = UiFactory::Canvas(runtime, EndPageBuilder::RewardPagePath, nullptr,
                                         EndPageBuilder::RewardPageSortingOrder,
                                         Vector2(EndPageBuilder::ReferenceWidth, EndPageBuilder::ReferenceHeight), 0.0f);
  auto& page = canvas.AddComponent<RewardPage>();
  page.PageCanvas = canvas.GetComponent<Canvas>();
  page.PageGroup = &canvas.AddComponent<CanvasGroup>();
  page.GameplayController = &flow;
  page.EndPageObject = endPage.Page;
  page.CameraTransform = camera;

  MenuArt::Star(runtime, "StarLeft", canvas, At({-170, 364}, {36, 36}), MenuArt::Yellow);
  MenuArt::Star(runtime, "StarRight", canvas, At({170, 364}, {36, 36}), MenuArt::Yellow);
  MenuArt::ShadowLabel(runtime, "Title", canvas, At({0, 360}, {420, 70}), "NEW CAR!", 46, White, Shadow);
  MenuArt::Label(runtime, "Subtitle", canvas, At({0, 310}, {420, 40}), "WATCH A VIDEO TO UNLOCK", 20, MenuArt::Pale);

  GameObject& claimHolder = UiFactory::Rect(runtime, "RewardButtonContainer", canvas, At({0, -310}, {300, 90})).gameObject();
  Text* caption = nullptr;
  Button& claim = PillButton(runtime, "RewardButton", claimHolder, UiRect::Stretch(), MenuArt::Green, &caption,
                             "GET IT", 36);
  caption->rectTransform().SetOffsetMin({50, 0});
  VideoMark(runtime, claim.gameObject(), {-112, 0});
  claim.onClick.Add(&page, &RewardPage::OnRewardedVideoClicked);
  // The page receives the holder, not the button. The button stretches to fill it, so moving or
  // scaling the holder carries the button, caption and video mark along.
  page.RewardButtonContainer = &claimHolder.transform();
  page.NoVideoText = &Label(runtime, "NoVideoText", canvas, At({0, -240}, {420, 40}),
                            "NO VIDEO READY YET - TRY AGAIN IN A MOMENT", 18, MenuArt::Yellow);
  page.NoVideoText->gameObject().SetActive(false);

  GameObject& declineHolder =
      UiFactory::Rect(runtime, "NoThanksButtonContainer", canvas, At({0, -400}, {260, 60})).gameObject();
  Button& decline = UiFactory::Button(runtime, "NoThanksButton", declineHolder, UiRect::Stretch(), Color::Clear());
  Label(runtime, "NoThanksText", decline.gameObject(), UiRect::Stretch(), "NO THANKS", 28, MenuArt::Pale);
  decline.onClick.Add(&page, &RewardPage::OnCloseRewardClicked);
  page.NoThanksButtonContainer = &declineHolder.transform();

  BuildRewardScene(runtime, page);
  // Hides the page in several ways at once: invisible, taking no input, blocking no clicks meant
  // for what lies below, and with the canvas off. The object itself stays active, so its component
  // can still run; showing the page means undoing all four settings.
  page.PageGroup->SetAlpha(0.0f);
  page.PageGroup->SetInteractable(false);
  page.PageGroup->SetBlocksRaycasts(false);
  page.PageCanvas->SetEnabled(false);
  return page;
}

}  // namespace

// Returns the finished end page, which also holds a pointer to the reward page. The flow
// controller is passed on to the reward page alone.
EndGamePage& EndPageBuilder::Build(Runtime& runtime, GameplayController& flow, Transform* camera) {
  // Without a given camera, the object named MainCamera is used. If that is missing too, the
  // pointer stays null and is passed on as null.
  if (camera == nullptr) {
    if (GameObject* main = runtime.Find("MainCamera")) camera = &main->transform();
  }
  GameObject& canvas =
      UiFactory::Canvas(runtime, CanvasName, nullptr, PageSortingOrder, Vector2(ReferenceWidth, ReferenceHeight), 0.0f);
  auto& endPage = canvas.AddComponent<EndGamePage>();
  endPage.PageCanvas = canvas.GetComponent<Canvas>();

  Image& page = UiFactory::Image(runtime, "Page", canvas, UiRect::Stretch(), Backdrop);
  endPage.Page = &page.gameObject();
  endPage.PageGroup = &page.gameObject().AddComponent<CanvasGroup>();

  // Filled in by BuildGoldCounter and read by BuildCoins, so those two calls must keep their
  // order.
  RectTransform* coinTarget = nullptr;
  BuildTitle(runtime, page.gameObject(), endPage);
  BuildGoldCounter(runtime, page.gameObject(), endPage, coinTarget);
  BuildGoldGain(runtime, page.gameObject(), endPage);
  BuildRewardBar(runtime, page.gameObject(), endPage);
  BuildSlider(runtime, page.gameObject(), endPage);
  BuildControls(runtime, page.gameObject(), endPage);
  BuildCoins(runtime, canvas, endPage, coinTarget);

  RewardPage& reward = BuildRewardPage(runtime, endPage, flow, camera);
  endPage.RewardPage = &reward;

  // Only the inner page object is switched off. The canvas object with the EndGamePage component
  // stays active, so the component can bring the page back by activating it, enabling the canvas
  // and raising the alpha.
  page.gameObject().SetActive(false);
  endPage.PageCanvas->SetEnabled(false);
  endPage.PageGroup->SetAlpha(0.0f);
  return endPage;
}

}  // namespace orvane
