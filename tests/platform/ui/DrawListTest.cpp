/*
 * Compares the draw list collected from kept layer data with one walked from scratch, after many
 * kinds of change to what is drawn. The fixture builds the same scene for each test, and the
 * test's parameter applies a single change to it. Order matters: the kept list has to be collected
 * before the fresh one, because the fresh walk first drops what was kept. Items are compared field
 * by field with exact equality, since both walks should reach the same values from the same scene.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

namespace orvane::platform::testing {
namespace {

// A menu-like tree: a faded panel of boxes, a masked list with a text, a nested canvas that
// sorts as its own layer, and a second root canvas on top.
struct Scene {
  // Plain pointers to things the runtime holds. After a change that destroys one of them, such as
  // b or label, its pointer must not be followed.
  GameObject* panel;
  CanvasGroup* panelGroup;
  GameObject* a;
  GameObject* b;
  GameObject* inner;
  CanvasGroup* innerGroup;
  GameObject* list;
  RectMask* mask;
  GameObject* row;
  Text* label;
  GameObject* popup;
  Canvas* popupCanvas;
  GameObject* hud;
};

// One alteration of the scene. The name also becomes the test's suffix, so it has to be unique and
// hold only letters, digits and underscores.
struct Change {
  std::string name;
  std::function<void(Runtime&, Scene&)> apply;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Change.
// Failures then show the name instead of the object's raw bytes.
void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

// Items must match in order too. A size mismatch leaves the helper at once, which keeps the loop
// within both lists.
void ExpectSameItems(const std::vector<UiDrawItem>& got, const std::vector<UiDrawItem>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(got[i].graphic, want[i].graphic);
    EXPECT_EQ(got[i].layer, want[i].layer);
    EXPECT_EQ(got[i].color.r, want[i].color.r);
    EXPECT_EQ(got[i].color.g, want[i].color.g);
    EXPECT_EQ(got[i].color.b, want[i].color.b);
    EXPECT_EQ(got[i].color.a, want[i].color.a);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(got[i].corners[k], want[i].corners[k]) << "corner " << k;
    EXPECT_EQ(got[i].clipped, want[i].clipped);
    EXPECT_EQ(got[i].clip, want[i].clip);
    EXPECT_EQ(got[i].blocksRaycasts, want[i].blocksRaycasts);
  }
}

// The same comparison as a plain yes or no, for the check that two lists differ, where a mismatch
// is the wanted outcome. A field to be compared has to be added to both helpers.
bool SameItems(const std::vector<UiDrawItem>& x, const std::vector<UiDrawItem>& y) {
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const UiDrawItem& p = x[i];
    const UiDrawItem& q = y[i];
    if (p.graphic != q.graphic || p.layer != q.layer || p.color.r != q.color.r || p.color.g != q.color.g ||
        p.color.b != q.color.b || p.color.a != q.color.a || p.corners != q.corners || p.clipped != q.clipped ||
        !(p.clip == q.clip) || p.blocksRaycasts != q.blocksRaycasts) {
      return false;
    }
  }
  return true;
}

// The leading :: is needed because the enclosing namespace is itself called testing, and an
// unqualified testing would find that one first.
class DrawListCache : public UiFixture, public ::testing::WithParamInterface<Change> {
 protected:
  Scene Build() {
    Scene s{};
    s.panel = Box("Panel", canvasObject, 100, 100, 600, 600);
    s.panelGroup = &s.panel->AddComponent<CanvasGroup>();
    s.panelGroup->SetAlpha(0.5f);
    s.a = Box("A", s.panel, 10, 10, 100, 50);
    s.b = Box("B", s.panel, 200, 10, 100, 50);
    s.b->GetComponent<Image>()->SetColor(Color{0.2f, 0.4f, 0.6f, 0.8f});
    s.inner = Box("Inner", s.panel, 20, 300, 200, 200);
    s.innerGroup = &s.inner->AddComponent<CanvasGroup>();
    // Together with the panel's 0.5 this makes 0.375 below Inner; the GroupIgnoresParents change
    // raises it to 0.75.
    s.innerGroup->SetAlpha(0.75f);
    s.list = Box("List", s.panel, 300, 100, 200, 150);
    s.mask = &s.list->AddComponent<RectMask>();
    // Starting at 20 with a width of 300, the row reaches 320 in a list 200 wide, so the mask
    // really cuts it and changes to the mask show.
    s.row = Box("Row", s.list, 20, 100, 300, 40);
    GameObject* labelObject = runtime.CreateObject("Label", s.row);
    Place(*labelObject, 5, 5, 100, 30);
    s.label = &labelObject->AddComponent<Text>();
    s.label->SetText("Play");
    s.popup = Box("Popup", s.panel, 50, 50, 100, 100);
    s.popupCanvas = &s.popup->AddComponent<Canvas>();
    // Override sorting takes the popup out of its root's layer. Its order 5 puts it above the
    // Hud's 2, until LayersReordered raises the Hud to 9.
    s.popupCanvas->SetOverrideSorting(true);
    s.popupCanvas->SetSortingOrder(5);
    Box("PopupButton", s.popup, 10, 10, 30, 30);
    GameObject* hudRoot = runtime.CreateObject("Hud");
    hudRoot->AddComponent<Canvas>().SetSortingOrder(2);
    s.hud = Box("Gauge", hudRoot, 800, 800, 100, 100);
    return s;
  }

  std::vector<UiDrawItem> Draw() { return runtime.Get<EventSystem>().CollectDrawList(); }
  // A walk that owes nothing to what was kept: every layer's make-up is dropped first.
  std::vector<UiDrawItem> FreshDraw() {
    runtime.NoteHierarchyChange();
    return Draw();
  }
};

TEST_P(DrawListCache, KeptWalkMatchesAFreshWalkAfterAChange) {
  Scene scene = Build();
  Frame();
  // A copy, so later walks cannot alter what the lists are compared with.
  const std::vector<UiDrawItem> before = Draw();
  ExpectSameItems(Draw(), before);  // kept, unchanged
  ExpectSameItems(FreshDraw(), before);
  Draw();  // the walk kept again before the change

  GetParam().apply(runtime, scene);
  Frame();
  const std::vector<UiDrawItem> kept = Draw();
  // Without this, a change that had no effect would pass, as the kept and the fresh list would
  // agree anyway.
  EXPECT_FALSE(SameItems(kept, before)) << "the change should show in the draw list";
  // The kept list is already in hand here. Collecting the fresh one earlier would drop the very
  // data under test.
  ExpectSameItems(kept, FreshDraw());
  // And the next frame's kept walk still agrees.
  Frame();
  ExpectSameItems(Draw(), kept);
}

// Each row starts from a newly built scene. Some look alike but act on different levels: Destroyed
// removes an object, GraphicDestroyed only a component; Hidden switches off a whole subtree,
// GraphicDisabled a single image.
INSTANTIATE_TEST_SUITE_P(
    Changes, DrawListCache,
    ::testing::Values(
        Change{"Moved", [](Runtime&, Scene& s) { RectTransform::Of(*s.a).SetAnchoredPosition(Vector2(40, 70)); }},
        Change{"PanelMoved", [](Runtime&, Scene& s) { RectTransform::Of(*s.panel).SetAnchoredPosition(Vector2(0, 0)); }},
        Change{"Rotated", [](Runtime&, Scene& s) { s.inner->transform().SetLocalEulerAngles(Vector3(0, 0, 30)); }},
        Change{"Recoloured", [](Runtime&, Scene& s) { s.b->GetComponent<Image>()->SetColor(Color{1, 0, 0, 1}); }},
        Change{"Tinted", [](Runtime&, Scene& s) { s.label->SetTint(Color{0.5f, 0.5f, 0.5f, 0.9f}); }},
        Change{"Hidden", [](Runtime&, Scene& s) { s.inner->SetActive(false); }},
        Change{"GraphicDisabled", [](Runtime&, Scene& s) { s.a->GetComponent<Image>()->SetEnabled(false); }},
        Change{"GroupAlpha", [](Runtime&, Scene& s) { s.panelGroup->SetAlpha(0.25f); }},
        Change{"GroupIgnoresParents", [](Runtime&, Scene& s) { s.innerGroup->SetIgnoreParentGroups(true); }},
        Change{"GroupDisabled", [](Runtime&, Scene& s) { s.panelGroup->SetEnabled(false); }},
        Change{"GroupStopsRaycasts", [](Runtime&, Scene& s) { s.innerGroup->SetBlocksRaycasts(false); }},
        Change{"Reparented", [](Runtime&, Scene& s) { s.row->SetParent(s.inner); }},
        Change{"ReparentedToAnotherCanvas", [](Runtime&, Scene& s) { s.a->SetParent(s.hud); }},
        Change{"Added",
               [](Runtime& rt, Scene& s) {
                 // Placed under the list, so the new image also falls within the mask's subtree.
                 GameObject* extra = rt.CreateObject("Extra", s.list);
                 RectTransform::Of(*extra).SetSizeDelta(Vector2(20, 20));
                 extra->AddComponent<Image>();
               }},
        Change{"GraphicAdded", [](Runtime&, Scene& s) { s.inner->AddComponent<Text>().SetText("x"); }},
        Change{"Destroyed", [](Runtime& rt, Scene& s) { rt.Destroy(s.b); }},
        Change{"GraphicDestroyed", [](Runtime& rt, Scene& s) { rt.Destroy(s.label); }},
        Change{"MaskToggled", [](Runtime&, Scene& s) { s.mask->SetEnabled(false); }},
        Change{"MaskMoved", [](Runtime&, Scene& s) { RectTransform::Of(*s.list).SetSizeDelta(Vector2(120, 60)); }},
        Change{"MaskAdded", [](Runtime&, Scene& s) { s.inner->AddComponent<RectMask>(); }},
        Change{"CanvasDisabled", [](Runtime&, Scene& s) { s.popupCanvas->SetEnabled(false); }},
        Change{"OverrideSortingOff", [](Runtime&, Scene& s) { s.popupCanvas->SetOverrideSorting(false); }},
        Change{"LayersReordered",
               [](Runtime&, Scene& s) { s.hud->parent()->GetComponent<Canvas>()->SetSortingOrder(9); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane::platform::testing
