#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IPointerDragHandler.h"
#include "platform/ui/IPointerPressHandler.h"
#include "platform/ui/IPointerReleaseHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "UiFixture.h"

namespace orvane::platform {
namespace {

using PointerDispatch = testing::UiFixture;

TEST_F(PointerDispatch, ClickByPathFiresOnceLikeATap) {
  GameObject* page = Box("Page", canvasObject, 0, 0, 1000, 1000);
  auto play = CountedButton("Play", page, 100, 100, 200, 100);
  Frame();
  EXPECT_TRUE(ui.CanTap("Canvas/Page/Play"));
  EXPECT_TRUE(ui.Click("Canvas/Page/Play"));
  EXPECT_EQ(*play.clicks, 1);
  EXPECT_EQ(ui.ScreenPosition("Canvas/Page/Play"), Vector2(200, 150));
  EXPECT_FALSE(ui.Click("Canvas/Page/Missing"));
}

TEST_F(PointerDispatch, ALabelInsideAButtonPassesTheTapToIt) {
  auto play = CountedButton("Play", canvasObject, 100, 100, 200, 100);
  GameObject* label = runtime.CreateObject("Label", play.object);
  RectTransform::Of(*label).FillParent();
  label->AddComponent<Text>().SetText("PLAY");
  Frame();
  EXPECT_EQ(ui.HitAt({200, 150}), label);
  EXPECT_TRUE(ui.Click("Canvas/Play/Label"));
  EXPECT_EQ(*play.clicks, 1);
}

TEST_F(PointerDispatch, ACoveredButtonDoesNotFire) {
  auto under = CountedButton("Under", canvasObject, 100, 100, 200, 100);
  Box("Cover", canvasObject, 150, 0, 500, 500);  // drawn later: on top of the right part
  Frame();
  EXPECT_FALSE(ui.Click("Canvas/Under"));
  EXPECT_EQ(*under.clicks, 0);
  // Its uncovered left edge still works.
  ui.Tap({120, 150});
  EXPECT_EQ(*under.clicks, 1);
}

struct BlockCase {
  const char* name;
  float coverAlpha;
  bool coverBlocks;
  bool coverRaycastTarget;
  bool buttonFires;
};

class Blocking : public testing::UiFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, ACoverBlocksUnlessItLetsPointersThrough) {
  const BlockCase& c = GetParam();
  auto under = CountedButton("Under", canvasObject, 100, 100, 200, 100);
  GameObject* cover = Box("Cover", canvasObject, 0, 0, 1000, 1000);
  auto& group = cover->AddComponent<CanvasGroup>();
  group.SetAlpha(c.coverAlpha);
  group.SetBlocksRaycasts(c.coverBlocks);
  cover->GetComponent<Image>()->SetRaycastTarget(c.coverRaycastTarget);
  Frame();
  EXPECT_EQ(ui.Click("Canvas/Under"), c.buttonFires);
  EXPECT_EQ(*under.clicks, c.buttonFires ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Covers, Blocking,
                         ::testing::Values(BlockCase{"opaque", 1.0f, true, true, false},
                                           // Fully transparent still catches the tap.
                                           BlockCase{"transparent", 0.0f, true, true, false},
                                           BlockCase{"passThroughGroup", 1.0f, false, true, true},
                                           BlockCase{"notARaycastTarget", 1.0f, true, false, true}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// A hit test answers for the tree as it is now, also when the change came after the last look
// and no frame ran in between.
// A box with an image at the bottom-left corner of its parent.
void ImageBox(GameObject& object, float size) {
  RectTransform& rt = RectTransform::Of(object);
  rt.SetAnchors(Vector2(0, 0), Vector2(0, 0));
  rt.SetPivot(Vector2(0, 0));
  rt.SetSizeDelta(Vector2(size, size));
  object.AddComponent<Image>();
}

struct ChangeCase {
  const char* name;
  void (*change)(Runtime&, GameObject& cover);
  const char* topmost;  // name of the object hit afterwards
};

class HitAfterChange : public testing::UiFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(HitAfterChange, TheNextHitTestSeesIt) {
  const ChangeCase& c = GetParam();
  Box("Under", canvasObject, 0, 0, 500, 500);
  GameObject* cover = Box("Cover", canvasObject, 0, 0, 500, 500);
  Frame();
  EventSystem& events = runtime.Get<EventSystem>();
  ASSERT_EQ(events.Raycast({100, 100}), cover);
  c.change(runtime, *cover);
  GameObject* hit = events.Raycast({100, 100});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name(), c.topmost);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HitAfterChange,
    ::testing::Values(
        ChangeCase{"hidden", [](Runtime&, GameObject& cover) { cover.SetActive(false); }, "Under"},
        ChangeCase{"graphicOff", [](Runtime&, GameObject& cover) { cover.GetComponent<Image>()->SetEnabled(false); },
                   "Under"},
        ChangeCase{"notATarget",
                   [](Runtime&, GameObject& cover) { cover.GetComponent<Image>()->SetRaycastTarget(false); }, "Under"},
        ChangeCase{"groupLetsThrough",
                   [](Runtime&, GameObject& cover) { cover.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
                   "Under"},
        // Gone at the end of the frame, memory and all.
        ChangeCase{"destroyed",
                   [](Runtime& rt, GameObject& cover) {
                     rt.Destroy(&cover);
                     rt.Frame(1.0 / 60.0);
                     rt.EndFrame();
                   },
                   "Under"},
        ChangeCase{"movedAway", [](Runtime&, GameObject& cover) { RectTransform::Of(cover).SetAnchoredPosition({600, 600}); },
                   "Under"},
        ChangeCase{"newBoxOnTop",
                   [](Runtime& rt, GameObject& cover) {
                     GameObject* top = rt.CreateObject("Top", cover.parent());
                     ImageBox(*top, 500);
                   },
                   "Top"},
        ChangeCase{"childOfTheCover",
                   [](Runtime& rt, GameObject& cover) {
                     GameObject* child = rt.CreateObject("Child", &cover);
                     ImageBox(*child, 200);
                   },
                   "Child"},
        ChangeCase{"underRaisedOverTheCover",
                   [](Runtime& rt, GameObject& cover) {
                     GameObject* under = rt.Find("Canvas/Under");
                     under->SetParent(&cover, true);
                   },
                   "Under"}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Whether a control can be tapped, as bots and tests ask it, must match what a real tap does,
// also for controls under a group that lets rays through (a page faded out) with parts of their
// own that take hits all the same.
struct PassThroughCase {
  const char* name;
  bool groupOnPanel;      // the panel's group lets rays through
  bool labelIgnores;      // the button's label has a group that ignores its parents
  bool labelGroupOn;      // that group is switched on
  bool tappable;
};

class TapUnderPassThroughGroup : public testing::UiFixture, public ::testing::WithParamInterface<PassThroughCase> {};

TEST_P(TapUnderPassThroughGroup, CanTapAgreesWithTheTap) {
  const PassThroughCase& c = GetParam();
  GameObject* panel = runtime.CreateObject("Panel", canvasObject);
  RectTransform::Of(*panel).FillParent();
  if (c.groupOnPanel) panel->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  auto button = CountedButton("Button", panel, 100, 100, 200, 100);
  GameObject* label = Box("Label", button.object, 50, 25, 100, 50);
  if (c.labelIgnores) {
    auto& group = label->AddComponent<CanvasGroup>();
    group.SetIgnoreParentGroups(true);
    group.SetEnabled(c.labelGroupOn);
  }
  Frame();
  EXPECT_EQ(ui.CanTap("Canvas/Panel/Button"), c.tappable);
  ui.Tap({200, 150});
  EXPECT_EQ(*button.clicks, c.tappable ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Groups, TapUnderPassThroughGroup,
                         ::testing::Values(PassThroughCase{"blocking", false, false, false, true},
                                           PassThroughCase{"passThrough", true, false, false, false},
                                           PassThroughCase{"labelIgnoresThePanel", true, true, true, true},
                                           PassThroughCase{"labelGroupSwitchedOff", true, true, false, false}),
                         [](const ::testing::TestParamInfo<PassThroughCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PointerDispatch, NonInteractableButtonsAndGroupsSwallowTheTap) {
  GameObject* panel = Box("Panel", canvasObject, 0, 0, 1000, 1000);
  auto& group = panel->AddComponent<CanvasGroup>();
  auto a = CountedButton("A", panel, 100, 100, 200, 100);
  Frame();
  group.SetInteractable(false);
  EXPECT_FALSE(ui.Click("Canvas/Panel/A"));
  EXPECT_EQ(*a.clicks, 0);
  group.SetInteractable(true);
  EXPECT_TRUE(a.button->IsInteractable());
  group.SetEnabled(false);
  group.SetInteractable(false);
  EXPECT_TRUE(a.button->IsInteractable()) << "a switched-off group has no say";
  group.SetEnabled(true);
  EXPECT_FALSE(a.button->IsInteractable());
  group.SetInteractable(true);
  a.button->SetInteractable(false);
  EXPECT_FALSE(ui.Click("Canvas/Panel/A"));
  EXPECT_EQ(*a.clicks, 0);
  // The disabled tint shows on its graphic.
  Frame();
  EXPECT_FLOAT_EQ(a.object->GetComponent<Image>()->drawColor().a, 0.5f);
  a.button->SetInteractable(true);
  EXPECT_TRUE(ui.Click("Canvas/Panel/A"));
  EXPECT_EQ(*a.clicks, 1);
}

TEST_F(PointerDispatch, HigherSortOrderIsOnTopWhateverTheCreationOrder) {
  auto low = CountedButton("Low", canvasObject, 0, 0, 500, 500);
  GameObject* topObject = runtime.CreateObject("Top");
  Canvas& top = topObject->AddComponent<Canvas>();
  auto high = CountedButton("High", topObject, 0, 0, 500, 500);
  Frame();

  ui.Tap({250, 250});
  EXPECT_EQ(*high.clicks, 1);
  top.SetSortingOrder(-1);
  ui.Tap({250, 250});
  EXPECT_EQ(*low.clicks, 1);
  // A disabled canvas takes no pointer.
  canvas->SetEnabled(false);
  ui.Tap({250, 250});
  EXPECT_EQ(*high.clicks, 2);
  EXPECT_EQ(*low.clicks, 1);
}

TEST_F(PointerDispatch, NestedCanvasesDrawWithTheirRootUnlessTheyOverrideSorting) {
  GameObject* popupObject = runtime.CreateObject("Popup", canvasObject);
  Canvas& popup = popupObject->AddComponent<Canvas>();
  RectTransform::Of(*popupObject).FillParent();
  auto inPopup = CountedButton("InPopup", popupObject, 0, 0, 500, 500);
  GameObject* otherObject = runtime.CreateObject("Other");
  otherObject->AddComponent<Canvas>().SetSortingOrder(5);
  auto other = CountedButton("Above", otherObject, 0, 0, 500, 500);
  Frame();
  EXPECT_EQ(runtime.Get<EventSystem>().layers().size(), 2u);
  ui.Tap({100, 100});
  EXPECT_EQ(*other.clicks, 1);

  popup.SetOverrideSorting(true);
  popup.SetSortingOrder(10);
  ui.Tap({100, 100});
  EXPECT_EQ(*inPopup.clicks, 1);
  // The root canvas switched off leaves its nested canvas drawing.
  canvas->SetEnabled(false);
  ui.Tap({100, 100});
  EXPECT_EQ(*inPopup.clicks, 2);
}

TEST_F(PointerDispatch, AControlMayDestroyItselfFromItsClick) {
  auto close = CountedButton("Close", canvasObject, 0, 0, 100, 100);
  close.button->onClick.Add([&] { runtime.Destroy(close.object); });
  Frame();
  EXPECT_TRUE(runtime.Get<EventSystem>().Raycast({50, 50}) == close.object);
  ui.Tap({50, 50});
  EXPECT_EQ(*close.clicks, 1);
  EXPECT_EQ(runtime.Find("Canvas/Close"), nullptr);
  ui.Tap({50, 50});
  EXPECT_EQ(runtime.Get<EventSystem>().Raycast({50, 50}), nullptr);
}

TEST_F(PointerDispatch, PointerOverUiOnlyWhereSomethingTakesHits) {
  Box("Panel", canvasObject, 0, 0, 100, 100);
  Frame();
  ui.Press({50, 50});
  EXPECT_TRUE(runtime.Get<EventSystem>().IsPointerOverUi(0));
  ui.Release({50, 50});
  ui.Press({500, 500});
  EXPECT_FALSE(runtime.Get<EventSystem>().IsPointerOverUi());
  ui.Release({500, 500});
}

TEST_F(PointerDispatch, LaterSiblingsAndChildrenDrawOnTop) {
  auto first = CountedButton("First", canvasObject, 0, 0, 500, 500);
  auto second = CountedButton("Second", canvasObject, 0, 0, 500, 500);
  Frame();
  ui.Tap({100, 100});
  EXPECT_EQ(*first.clicks, 0);
  EXPECT_EQ(*second.clicks, 1);
  auto child = CountedButton("Child", first.object, 0, 0, 100, 100);
  second.object->SetActive(false);
  ui.Tap({50, 50});
  EXPECT_EQ(*child.clicks, 1);
  EXPECT_EQ(*first.clicks, 0);
}

TEST_F(PointerDispatch, ATapNeedsTheReleaseOnTheSameControl) {
  auto a = CountedButton("A", canvasObject, 0, 0, 100, 100);
  auto b = CountedButton("B", canvasObject, 200, 0, 100, 100);
  Frame();
  ui.Press({50, 50});
  EXPECT_EQ(a.button->currentState(), SelectionState::Pressed);
  ui.Release({250, 50});
  EXPECT_EQ(*a.clicks, 0);
  EXPECT_EQ(*b.clicks, 0);
  EXPECT_EQ(a.button->currentState(), SelectionState::Normal);

  // Wandering inside the same button still clicks (no drag handler takes the pointer).
  ui.Drag({10, 10}, {90, 90}, 4);
  EXPECT_EQ(*a.clicks, 1);

  // A canceled touch never clicks.
  ui.Press({50, 50});
  runtime.Get<Input>().CancelPointers();
  Frame();
  Frame();
  EXPECT_EQ(*a.clicks, 1);
}

// Records the pointer calls it receives.
class Recorder : public Component,
                 public IPointerPressHandler,
                 public IPointerReleaseHandler,
                 public IPointerDragHandler {
 public:
  void OnPointerPress(const PointerEvent&) override { calls.push_back("press"); }
  void OnPointerRelease(const PointerEvent&) override { calls.push_back("release"); }
  void OnDragBegin(const PointerEvent&) override { calls.push_back("begin"); }
  void OnDrag(const PointerEvent& e) override {
    calls.push_back("drag");
    last = e.position;
  }
  void OnDragEnd(const PointerEvent&) override { calls.push_back("end"); }
  std::vector<std::string> calls;
  Vector2 last{0.0f};
};

TEST_F(PointerDispatch, DragsBeginPastTheThresholdAndEndAtRelease) {
  GameObject* area = Box("Area", canvasObject, 0, 0, 1000, 1000);
  auto& rec = area->AddComponent<Recorder>();
  Frame();
  ui.Press({100, 100});
  ui.MoveTo({105, 100});  // within the 10 px threshold
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"press"}));
  ui.MoveTo({130, 100});
  ui.MoveTo({160, 120});
  ui.Release({160, 120});
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"press", "begin", "drag", "drag", "release", "end"}));
  EXPECT_EQ(rec.last, Vector2(160, 120));
}

class ScrollList : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameObject* view = Box("View", canvasObject, 0, 0, 400, 400);
    view->AddComponent<RectMask>();
    scroll = &view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetInertia(false);
    GameObject* content = runtime.CreateObject("Content", view);
    RectTransform& rt = RectTransform::Of(*content);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, 1000});  // 1000 tall, its top at the view's top
    rt.SetAnchoredPosition({0, 0});
    scroll->SetContent(&rt);
    content_ = &rt;
    entry = CountedButton("Entry", content, 0, 800, 400, 100);  // near the top: on screen
    hidden = CountedButton("Hidden", content, 0, 0, 400, 100);  // at the bottom: clipped
    Frame();
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content_ = nullptr;
  Counted entry{};
  Counted hidden{};
};

TEST_F(ScrollList, ShortTapsReachEntriesAndDragsScrollInstead) {
  EXPECT_TRUE(ui.Click("Canvas/View/Content/Entry"));
  EXPECT_EQ(*entry.clicks, 1);
  // The clipped entry is under the screen's y = -600 .. -500: nothing there takes the tap.
  EXPECT_FALSE(ui.CanTap("Canvas/View/Content/Hidden"));

  // Starts on the entry and drags up: the list follows from where the drag began (the first
  // step of 50 px), and the entry gets no click.
  ui.Drag({200, 250}, {200, 450}, 4);
  EXPECT_EQ(*entry.clicks, 1);
  EXPECT_NEAR(content_->anchoredPosition().y, 150, 1e-3f);

  // Dragging far past the end stops at the bottom of the content.
  ui.Drag({200, 50}, {200, 1000}, 2);
  EXPECT_NEAR(content_->anchoredPosition().y, 600, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
  EXPECT_TRUE(ui.Click("Canvas/View/Content/Hidden"));
  EXPECT_EQ(*hidden.clicks, 1);
}

// The mouse wheel scrolls the list under the pointer, a notch at a time, and stops at its ends;
// not from outside it, and not through something drawn over it.
TEST_F(ScrollList, TheWheelScrollsTheListUnderThePointer) {
  Input& input = runtime.Get<Input>();
  const float notch = scroll->scrollSensitivity();
  input.AddScroll({0, -2}, {200, 200});  // towards the user: further down the list
  Frame();
  EXPECT_NEAR(content_->anchoredPosition().y, 2 * notch, 1e-3f);
  input.AddScroll({0, 1}, {200, 200});
  Frame();
  EXPECT_NEAR(content_->anchoredPosition().y, notch, 1e-3f);
  input.AddScroll({0, -100}, {200, 200});
  Frame();
  EXPECT_NEAR(content_->anchoredPosition().y, 600, 1e-3f) << "the end of the content";
  input.AddScroll({0, 100}, {700, 200});  // beside the list
  Frame();
  EXPECT_NEAR(content_->anchoredPosition().y, 600, 1e-3f);
  Frame();
  GameObject* cover = Box("Cover", canvasObject, 0, 0, 1000, 1000);
  cover->AddComponent<Image>();
  Frame();
  input.AddScroll({0, 100}, {200, 200});
  Frame();
  EXPECT_NEAR(content_->anchoredPosition().y, 600, 1e-3f) << "covered by another panel";
}

// A list at rest is left alone on still frames, yet any later change that leaves its content
// out of place brings it back to the nearest end.
TEST_F(ScrollList, ARestingListIsHeldInPlaceAgainAfterChangesAroundIt) {
  struct Case {
    const char* name;
    std::function<void(RectTransform& content, RectTransform& view)> change;
    float expected;  // the content's anchored y afterwards
  };
  const Case cases[] = {
      {"nothing", [](RectTransform&, RectTransform&) {}, 600},
      {"contentShrinks", [](RectTransform& content, RectTransform&) { content.SetSizeDelta({0, 700}); }, 300},
      {"viewGrows", [](RectTransform&, RectTransform& view) { view.SetSizeDelta({400, 700}); }, 300},
      {"contentMovedThroughItsTransform",
       [](RectTransform& content, RectTransform&) {
         Vector3 p = content.transform().localPosition();
         p.y += 500;
         content.transform().SetLocalPosition(p);
       },
       600},
  };
  RectTransform& view = RectTransform::Of(*runtime.Find("Canvas/View"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content_->SetSizeDelta({0, 1000});
    view.SetSizeDelta({400, 400});
    content_->SetAnchoredPosition({0, 600});  // the bottom end in view
    Frame();
    Frame();  // still frames
    ASSERT_NEAR(content_->anchoredPosition().y, 600, 1e-3f);
    c.change(*content_, view);
    Frame();
    EXPECT_NEAR(content_->anchoredPosition().y, c.expected, 1e-3f);
  }
}

}  // namespace
}  // namespace orvane::platform
