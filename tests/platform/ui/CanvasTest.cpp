/*
 * Checks how a root canvas turns the window size into a scale factor, a size in UI units and a
 * placement on the screen, how canvas groups combine along a chain, and how an image's fill amount
 * becomes a visible polygon. Every test works on a Runtime of its own and sets the window size,
 * where it matters, on that runtime's Input. Some results are read straight after a setter, so
 * they must be current without a frame; others are read after UpdateLayout or Frame, because they
 * belong to the layout pass. The parameterised suites keep their expected results in the last
 * fields of each row.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {
namespace {

// One screen size against one reference resolution; expected is the factor from UI units to screen
// pixels. The name becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores.
struct ScaleCase {
  const char* name;
  Vector2 reference;
  Vector2 screen;
  ScreenMatchMode mode;
  float match;
  float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

// No frame runs here: factor and size are read right after the last setter, so the scaler's
// settings must take effect without a layout pass.
TEST_P(CanvasScale, FollowsTheScreenAgainstTheReference) {
  const ScaleCase& c = GetParam();
  Runtime runtime;
  runtime.Get<Input>().SetWindowSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
  GameObject* object = runtime.CreateObject("Canvas");
  Canvas& canvas = object->AddComponent<Canvas>();
  auto& scaler = object->AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(c.reference);
  scaler.SetScreenMatchMode(c.mode);
  scaler.SetMatchWidthOrHeight(c.match);

  EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
  // The root covers the screen: size in UI units times the factor is the screen.
  EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), c.screen.x, 1e-2f);
  EXPECT_NEAR(canvas.size().y * canvas.scaleFactor(), c.screen.y, 1e-2f);
}

// The candidates are screen over reference on each axis. For 2560x1080 against 1920x1080 they are
// 1.3333 and 1: match 0 takes the width's, 1 the height's, and 0.5 their geometric mean,
// sqrt(1.3333 x 1) = 1.1547, not the average 1.1667. The tall case is sqrt(1 x 1.21875) = 1.10397.
// For 1600x900 against 800x600 the ratios are 2 and 1.5: Expand takes the smaller, Shrink the
// larger.
INSTANTIATE_TEST_SUITE_P(
    Examples, CanvasScale,
    ::testing::Values(
        ScaleCase{"wideMatchWidth", {1920, 1080}, {2560, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.33333f},
        ScaleCase{"wideMatchHeight", {1920, 1080}, {2560, 1080}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        ScaleCase{"wideMatchHalfway", {1920, 1080}, {2560, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.15470f},
        ScaleCase{"tallMatchHalfway", {1080, 1920}, {1080, 2340}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.10397f},
        ScaleCase{"expand", {800, 600}, {1600, 900}, ScreenMatchMode::Expand, 0.0f, 1.5f},
        ScaleCase{"shrink", {800, 600}, {1600, 900}, ScreenMatchMode::Shrink, 0.0f, 2.0f},
        // Out-of-range match values are clamped.
        ScaleCase{"matchClamped", {1920, 1080}, {2560, 1080}, ScreenMatchMode::MatchWidthOrHeight, 7.0f, 1.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// A still frame reuses the root placement; every change it depends on must still be seen.
TEST(Canvas, RootPlacementFollowsEachChangeAfterStillFrames) {
  // position and lossyScale are what a root must show after the change; when root is false they
  // are not checked.
  struct Case {
    const char* name;
    void (*change)(Runtime&, GameObject& holder, GameObject& canvas);
    bool root;
    Vector3 position;
    float lossyScale;
  };
  // A root's placement depends on the screen and the scale factor alone: the centre of 400x200 is
  // (200, 100), and 600x300 moves it to (300, 150). Whatever a change does to the canvas's own
  // position or rotation, or to its holder, the next pass must overrule. The lambdas capture
  // nothing, since they are stored as plain function pointers.
  const Case cases[] = {
      {"nothing", [](Runtime&, GameObject&, GameObject&) {}, true, {200, 100, 0}, 2},
      {"screenResized", [](Runtime& rt, GameObject&, GameObject&) { rt.Get<Input>().SetWindowSize(600, 300); },
       true, {300, 150, 0}, 2},
      {"canvasMoved", [](Runtime&, GameObject&, GameObject& c) { c.transform().SetPosition({5, 6, 7}); }, true,
       {200, 100, 0}, 2},
      {"canvasRotated",
       [](Runtime&, GameObject&, GameObject& c) { c.transform().SetLocalEulerAngles({0, 0, 30}); }, true,
       {200, 100, 0}, 2},
      {"holderScaled", [](Runtime&, GameObject& h, GameObject&) { h.transform().SetLocalScale({4, 4, 4}); }, true,
       {200, 100, 0}, 2},
      {"holderMoved", [](Runtime&, GameObject& h, GameObject&) { h.transform().SetPosition({-50, 9, 0}); }, true,
       {200, 100, 0}, 2},
      {"scaleFactor",
       [](Runtime&, GameObject&, GameObject& c) { c.GetComponent<Canvas>()->SetScaleFactor(0.5f); }, true,
       {200, 100, 0}, 0.5f},
      {"canvasAddedAbove", [](Runtime&, GameObject& h, GameObject&) { h.AddComponent<Canvas>(); }, false,
       {200, 100, 0}, 2},
      {"movedOutOfHolder", [](Runtime&, GameObject&, GameObject& c) { c.SetParent(nullptr, false); }, true,
       {200, 100, 0}, 2},
  };
  // A new runtime for each case keeps one change from leaking into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime runtime;
    runtime.Get<Input>().SetWindowSize(400, 200);
    GameObject* holder = runtime.CreateObject("Holder");
    // The halved holder shows whether the parent's scale is made up for: a world scale of 2 needs
    // a local scale of 4 here.
    holder->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    GameObject* object = runtime.CreateObject("Canvas", holder);
    Canvas& canvas = object->AddComponent<Canvas>();
    canvas.SetScaleFactor(2.0f);
    auto& events = runtime.Get<EventSystem>();
    // The first pass places the root and the second runs with nothing changed, so the change below
    // meets a placement that has already settled.
    events.UpdateLayout();
    events.UpdateLayout();  // a still frame

    c.change(runtime, *holder, *object);
    events.UpdateLayout();

    EXPECT_EQ(canvas.isRootCanvas(), c.root);
    // The expected numbers describe a root; a nested canvas is only asked for its root flag.
    if (!c.root) continue;
    const Vector3 position = object->transform().position();
    EXPECT_NEAR(position.x, c.position.x, 1e-3f);
    EXPECT_NEAR(position.y, c.position.y, 1e-3f);
    EXPECT_NEAR(position.z, c.position.z, 1e-3f);
    EXPECT_NEAR(object->transform().lossyScale().x, c.lossyScale, 1e-4f);
    EXPECT_NEAR(object->transform().lossyScale().y, c.lossyScale, 1e-4f);
    // Back to zero in canvasRotated too, which turned the canvas by 30 degrees.
    EXPECT_NEAR(object->transform().eulerAngles().z, 0.0f, 1e-3f);
    // Compared with the current screen and not with a fixed 400x200, so that screenResized fits as
    // well. A factor of 2 gives 200x100 units and 0.5 gives 800x400; both multiply back to the
    // screen.
    const Vector2 size = canvas.size() * canvas.scaleFactor();
    const Input& input = runtime.Get<Input>();
    EXPECT_NEAR(size.x, static_cast<float>(input.screenWidth()), 1e-2f);
    EXPECT_NEAR(size.y, static_cast<float>(input.screenHeight()), 1e-2f);
  }
}

// A canvas whose parent loses its canvas becomes a root again on the next pass.
TEST(Canvas, BecomesRootWhenTheCanvasAboveGoes) {
  Runtime runtime;
  runtime.Get<Input>().SetWindowSize(400, 200);
  GameObject* outer = runtime.CreateObject("Outer");
  Canvas& above = outer->AddComponent<Canvas>();
  GameObject* inner = runtime.CreateObject("Inner", outer);
  Canvas& canvas = inner->AddComponent<Canvas>();
  auto& events = runtime.Get<EventSystem>();
  events.UpdateLayout();
  EXPECT_FALSE(canvas.isRootCanvas());
  // Destroys the component and not its object, so Inner keeps its parent and only the canvas above
  // it goes.
  runtime.Destroy(&above);
  events.UpdateLayout();
  EXPECT_TRUE(canvas.isRootCanvas());
}


// A portrait layout kept to its shape: a wider window gets it in a centred column, full height
// (pillarbox), a narrower or equal one edge to edge; resizing the window re-fits it, and taps
// land where the column is drawn.
TEST(Canvas, KeepingTheReferenceShapePillarboxesWideWindows) {
  struct Case {
    int width, height;
    float left, right;  // the canvas in screen pixels
  };
  // The scale is the smaller of the two axis ratios. At 975x450 it is 450 / 975 = 0.4615, so the
  // column is 450 x 0.4615 = 207.7 wide and starts at (975 - 207.7) / 2 = 383.65. At 600x800 it is
  // 800 / 975 = 0.8205, giving a width of 369.2 and a left edge at 115.4. At 1080x2400 the width
  // decides: 1080 / 450 = 2.4.
  const Case cases[] = {
      {450, 975, 0, 450},            // the reference itself
      {1080, 2400, 0, 1080},         // a taller phone: edge to edge
      {975, 450, 383.65f, 591.35f},  // landscape: a 207.7-pixel column
      {600, 800, 115.4f, 484.6f},    // squarish
  };
  // One runtime serves all the cases, so each window size is also a resize from the one before.
  // The last, 600x800, stays in force for the check after the loop.
  Runtime runtime;
  runtime.Get<Input>().SetWindowSize(450, 975);
  GameObject* object = runtime.CreateObject("Canvas");
  Canvas& canvas = object->AddComponent<Canvas>();
  auto& scaler = object->AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({450, 975});
  scaler.SetKeepReferenceAspect(true);
  // Carries no graphic: its world rect measures the canvas in screen pixels, and it cannot catch
  // the ray casts below.
  GameObject* full = runtime.CreateObject("Full", object);
  RectTransform::Of(*full).FillParent();
  int clicks = 0;
  GameObject* buttonObject = runtime.CreateObject("Button", object);
  // Left on its default anchors, the button sits at the centre of the canvas, where the ray cast
  // in the loop aims.
  RectTransform::Of(*buttonObject).SetSizeDelta({100, 100});
  buttonObject->AddComponent<Image>();
  buttonObject->AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    runtime.Get<Input>().SetWindowSize(c.width, c.height);
    runtime.Frame(1.0 / 60.0);
    runtime.EndFrame();
    EXPECT_NEAR(canvas.size().x, 450.0f, 0.1f) << "the layout keeps its reference width";
    // Only a lower bound, since a window taller than the reference adds height: 2400 / 2.4 = 1000
    // units.
    EXPECT_GE(canvas.size().y, 975.0f - 0.1f);
    const Rect r = RectTransform::Of(*full).worldRect();
    EXPECT_NEAR(r.xMin(), c.left, 0.2f);
    EXPECT_NEAR(r.xMax(), c.right, 0.2f);
    EXPECT_NEAR(r.yMin(), 0.0f, 0.2f);
    EXPECT_NEAR(r.yMax(), static_cast<float>(c.height), 0.2f);
    EventSystem& events = runtime.Get<EventSystem>();
    EXPECT_EQ(events.Raycast({c.width * 0.5f, c.height * 0.5f}), buttonObject);
    // The edge-to-edge cases have nothing beside the canvas. In the others the probe lies halfway
    // between the window's left edge and the column, at about x = 191.8 for 975x450.
    if (c.left > 1.0f) {
      EXPECT_EQ(events.Raycast({c.left * 0.5f, c.height * 0.5f}), nullptr) << "beside the column";
    }
  }
  // No frame follows the switch, so the rect must reflect it at once. The 600 is the window width
  // of the last case.
  scaler.SetKeepReferenceAspect(false);
  EXPECT_NEAR(RectTransform::Of(*full).worldRect().width, 600.0f, 0.2f) << "off again: the whole window";
}

// A render resolution the game chose keeps its share of a window that is resized.
TEST(Canvas, AChosenResolutionFollowsTheWindowItWasChosenFor) {
  Runtime runtime;
  Input& input = runtime.Get<Input>();
  input.SetWindowSize(1080, 2340);
  // The chosen size is 0.75 of the window on both axes (810 / 1080 and 1755 / 2340). Turning the
  // window to 2340x1080 keeps that share: 2340 x 0.75 = 1755 and 1080 x 0.75 = 810.
  input.SetResolution(810, 1755, true);
  input.SetWindowSize(2340, 1080);
  EXPECT_EQ(input.screenWidth(), 1755);
  EXPECT_EQ(input.screenHeight(), 810);
  // A window of zero size must not pull the screen down to zero with it; the last width stays.
  input.SetWindowSize(0, 0);  // minimised
  EXPECT_EQ(input.screenWidth(), 1755);
}

// The factor is sqrt(1 x 2340 / 1920) = 1.10397, so the root is about 978 x 2120 units and covers
// 1080x2340 once scaled. World rects under it are in screen pixels, which is why they are compared
// with the window size.
TEST(Canvas, RootMapsUiUnitsOntoScreenPixels) {
  Runtime runtime;
  runtime.Get<Input>().SetWindowSize(1080, 2340);
  GameObject* object = runtime.CreateObject("Canvas");
  Canvas& canvas = object->AddComponent<Canvas>();
  auto& scaler = object->AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  scaler.SetMatchWidthOrHeight(0.5f);

  GameObject* full = runtime.CreateObject("Full", object);
  RectTransform::Of(*full).FillParent();
  const Rect r = RectTransform::Of(*full).worldRect();
  EXPECT_NEAR(r.xMin(), 0, 1e-2f);
  EXPECT_NEAR(r.yMin(), 0, 1e-2f);
  EXPECT_NEAR(r.xMax(), 1080, 1e-2f);
  EXPECT_NEAR(r.yMax(), 2340, 1e-2f);

  // A 1280-unit bar anchored at the bottom-left shows 1280 x scale pixels wide.
  GameObject* bar = runtime.CreateObject("Bar", object);
  RectTransform& rt = RectTransform::Of(*bar);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({1280, 76.5f});
  // About 1413 pixels, more than the 1080 of the screen: a world rect is not cut at the screen's
  // edge.
  EXPECT_NEAR(rt.worldRect().width, 1280 * canvas.scaleFactor(), 1e-2f);
}

// Both axes give the same ratio at first, 1000 / 500 = 2000 / 1000 = 2, and again at 750x1500,
// where it is 1.5. The match setting therefore plays no part until the reference changes at the
// end.
TEST(Canvas, ScreenChangesReachTheLayoutInTheNextFrame) {
  Runtime runtime;
  Input& input = runtime.Get<Input>();
  input.SetWindowSize(1000, 2000);
  GameObject* object = runtime.CreateObject("Canvas");
  Canvas& canvas = object->AddComponent<Canvas>();
  auto& scaler = object->AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({500, 1000});
  runtime.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);

  // The window stays at 1000x2000 and only the render resolution changes, so the canvas must go by
  // the latter. Its centre moves to x = 750 / 2 = 375.
  input.SetResolution(750, 1500, true);
  runtime.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.5f);
  EXPECT_NEAR(object->transform().position().x, 375, 1e-3f);

  // A new reference applies at once (an ultra-wide screen swaps it before the first frame).
  scaler.SetReferenceResolution({750, 1000});
  // The ratios now differ, 1 for the width and 1.5 for the height. The result is 1 because the
  // match setting, left at its default, goes by the width; the height in units is then 1500 / 1.
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
  EXPECT_NEAR(canvas.size().y, 1500, 1e-3f);
}

// Settings for the two lower groups of a chain of three, then what a leaf below them should see:
// alpha and interactable are the combined results.
struct GroupCase {
  const char* name;
  float outerAlpha;
  bool outerInteractable;
  float innerAlpha;
  bool innerInteractable;
  bool innerIgnoresParents;
  float alpha;
  bool interactable;
};

class GroupChain : public ::testing::TestWithParam<GroupCase> {};

// The chain runs Top, Outer, Inner, Leaf. The leaf has no group of its own, so both lookups get
// their answer from the objects above it.
TEST_P(GroupChain, CombinesUpToTheFirstGroupThatIgnoresItsParents) {
  const GroupCase& c = GetParam();
  Runtime runtime;
  GameObject* top = runtime.CreateObject("Top");
  auto& topGroup = top->AddComponent<CanvasGroup>();
  topGroup.SetAlpha(0.5f);  // above the outer group: cut off whenever the inner ignores parents
  GameObject* outer = runtime.CreateObject("Outer", top);
  auto& outerGroup = outer->AddComponent<CanvasGroup>();
  outerGroup.SetAlpha(c.outerAlpha);
  outerGroup.SetInteractable(c.outerInteractable);
  GameObject* inner = runtime.CreateObject("Inner", outer);
  auto& innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup.SetAlpha(c.innerAlpha);
  innerGroup.SetInteractable(c.innerInteractable);
  innerGroup.SetIgnoreParentGroups(c.innerIgnoresParents);
  GameObject* leaf = runtime.CreateObject("Leaf", inner);
  auto& image = leaf->AddComponent<Image>();
  // The image's own alpha multiplies with the chain's: in the multiply case the drawn alpha is 0.8
  // x 0.1 = 0.08.
  image.SetColor(Color{1, 1, 1, 0.8f});
  auto& button = leaf->AddComponent<Button>();
  button.SetTransition(SelectableTransition::None);  // keep the disabled tint out of the alpha

  EXPECT_NEAR(CanvasGroup::AlphaOf(*leaf), c.alpha, 1e-6f);
  EXPECT_NEAR(image.drawColor().a, 0.8f * c.alpha, 1e-6f);
  // The static lookup and the button must agree. The button's own switch is left alone, so the
  // groups decide.
  EXPECT_EQ(CanvasGroup::InteractableOf(*leaf), c.interactable);
  EXPECT_EQ(button.IsInteractable(), c.interactable);
}

// Top adds its 0.5 unless it is cut off, so multiply is 0.5 x 0.5 x 0.4 = 0.1. One false in the
// chain is enough to block input. Once Inner ignores its parents, Top's 0.5 and Outer's 0.2 and
// false drop out and Inner's 0.5 stands alone, yet a false of its own still blocks.
INSTANTIATE_TEST_SUITE_P(
    Chains, GroupChain,
    ::testing::Values(GroupCase{"multiply", 0.5f, true, 0.4f, true, false, 0.1f, true},
                      GroupCase{"outerBlocksInput", 1.0f, false, 1.0f, true, false, 0.5f, false},
                      GroupCase{"innerBlocksInput", 1.0f, true, 1.0f, false, false, 0.5f, false},
                      GroupCase{"ignoreCutsAlphaAndInput", 0.2f, false, 0.5f, true, true, 0.5f, true},
                      GroupCase{"ignoreKeepsOwnSwitch", 0.2f, true, 0.5f, false, true, 0.5f, false}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST(CanvasGroup, AlphaIsClampedAndADisabledGroupCountsForNothing) {
  Runtime runtime;
  GameObject* object = runtime.CreateObject("Group");
  auto& group = object->AddComponent<CanvasGroup>();
  group.SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  group.SetAlpha(-0.5f);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  // The alpha is still 0 here, so both lookups below would report an invisible, blocked object if
  // the disabled group were counted.
  group.SetInteractable(false);
  group.SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*object), 1.0f);
  EXPECT_TRUE(CanvasGroup::InteractableOf(*object));
}

struct FillCase {
  const char* name;
  float set;
  float stored;
};

class FillClamp : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillClamp, KeepsTheAmountWithinZeroAndOne) {
  Runtime runtime;
  auto& image = runtime.CreateObject("Image")->AddComponent<Image>();
  image.SetFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().stored);
}

// NaN has its own row because every ordered comparison with it is false, so a clamp built on < and
// > alone can hand it back unchanged. It must be stored as 0.
INSTANTIATE_TEST_SUITE_P(Amounts, FillClamp,
                         ::testing::Values(FillCase{"negative", -0.5f, 0.0f}, FillCase{"zero", 0.0f, 0.0f},
                                           FillCase{"between", 0.3f, 0.3f}, FillCase{"one", 1.0f, 1.0f},
                                           FillCase{"aboveOne", 1.5f, 1.0f},
                                           FillCase{"notANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// A 100x100 image set to the Filled type. GoogleTest makes a new fixture for each test, so no fill
// setting carries over.
class FilledImage : public ::testing::Test {
 protected:
  void SetUp() override {
    image = &runtime.CreateObject("Image")->AddComponent<Image>();
    RectTransform::Of(image->gameObject()).SetSizeDelta({100, 100});  // rect (-50, -50) .. (50, 50)
    image->SetType(ImageType::Filled);
  }
  Runtime runtime;
  Image* image = nullptr;
};

// Corners are in the rect's own coordinates, counter-clockwise from the bottom left. A quarter of
// 100 is 25, so the left fill spans x -50 to -25, the right one 25 to 50 and the bottom one y -50
// to -25. These values are exact in float, so plain equality works. An amount of zero gives an
// empty list, not a flat polygon.
TEST_F(FilledImage, LinearFillsCutTheRectFromTheirOrigin) {
  image->SetFillMethod(FillMethod::Horizontal);
  image->SetFillAmount(0.25f);
  image->SetFillOrigin(FillOrigin::Left);
  EXPECT_EQ(image->VisiblePolygon(), (std::vector<Vector2>{{-50, -50}, {-25, -50}, {-25, 50}, {-50, 50}}));
  image->SetFillOrigin(FillOrigin::Right);
  EXPECT_EQ(image->VisiblePolygon(), (std::vector<Vector2>{{25, -50}, {50, -50}, {50, 50}, {25, 50}}));
  image->SetFillMethod(FillMethod::Vertical);
  image->SetFillOrigin(FillOrigin::Bottom);
  EXPECT_EQ(image->VisiblePolygon(), (std::vector<Vector2>{{-50, -50}, {50, -50}, {50, -25}, {-50, -25}}));
  image->SetFillAmount(0.0f);
  EXPECT_TRUE(image->VisiblePolygon().empty());
}

// The order of the points counts as well as their positions. A size mismatch leaves this helper
// before the loop can index past the shorter list, but the calling test goes on.
void ExpectPolygon(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << i;
  }
}

// A partial sweep is a fan: the centre, the middle of the origin side, the corners passed, then
// the point where the sweep stops. An amount of 0.125 is 45 degrees and stops right on a corner,
// which is listed once.
TEST_F(FilledImage, RadialFillSweepsFromTheOriginSide) {
  image->SetFillMethod(FillMethod::Radial360);
  image->SetFillOrigin(RadialOrigin::Bottom);
  image->SetFillAmount(0.5f);
  // Clockwise from the bottom: through the left half to the top.
  ExpectPolygon(image->VisiblePolygon(), {{0, 0}, {0, -50}, {-50, -50}, {-50, 50}, {0, 50}});
  image->SetFillAmount(0.125f);
  ExpectPolygon(image->VisiblePolygon(), {{0, 0}, {0, -50}, {-50, -50}});
  // The direction stays counter-clockwise for the checks that follow. From the top, a quarter turn
  // goes left over the corner (-50, 50) and ends at (-50, 0).
  image->SetFillClockwise(false);
  ExpectPolygon(image->VisiblePolygon(), {{0, 0}, {0, -50}, {50, -50}});
  image->SetFillOrigin(RadialOrigin::Top);
  image->SetFillAmount(0.25f);
  ExpectPolygon(image->VisiblePolygon(), {{0, 0}, {0, 50}, {-50, 50}, {-50, 0}});
  // A full turn has no wedge to cut, so the centre point goes and the plain rect comes back.
  image->SetFillAmount(1.0f);
  ExpectPolygon(image->VisiblePolygon(), {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
}

}  // namespace
}  // namespace orvane::platform
