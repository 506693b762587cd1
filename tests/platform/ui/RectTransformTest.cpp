/*
 * Checks how anchors, pivot, anchored position and size delta become local positions, rectangles
 * and world corners, and whether those results stay right when something around the element
 * changes. The parameterised suite covers the plain arithmetic; the tests after it scale, resize,
 * move and reparent objects. Each test builds its own Runtime, so no state passes between them.
 * Only the reparenting test that calls Frame runs any frames; the others read their results
 * without one, so placement there cannot depend on a frame having passed.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace orvane::platform {
namespace {

// Compares per component with a tolerance of 1e-4. A failure is reported at these lines rather
// than at the caller, so the label has to tell which check failed.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

struct RectCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and hold
  // only characters googletest accepts there.
  const char* name;
  Vector2 parentPivot;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Where the child's pivot lands, measured from the parent's pivot.
  Vector2 localPosition;
  // The child's rectangle as x, y, width, height, measured from its own pivot. Its corner is
  // therefore minus pivot times size, whatever the anchored position is.
  Rect rect;
  // Distances of the lower-left corner from anchorMin and of the upper-right corner from
  // anchorMax.
  Vector2 offsetMin, offsetMax;
};

class RectModel : public ::testing::TestWithParam<RectCase> {};

// A 400 x 300 parent; every expectation worked out by hand from the anchor/pivot rules.
TEST_P(RectModel, PlacesTheElementInItsParent) {
  const RectCase& c = GetParam();
  Runtime runtime;
  GameObject* parent = runtime.CreateObject("Parent");
  RectTransform& p = RectTransform::Of(*parent);
  p.SetPivot(c.parentPivot);
  p.SetSizeDelta({400, 300});
  GameObject* child = runtime.CreateObject("Child", parent);
  RectTransform& rt = RectTransform::Of(*child);
  rt.SetAnchors(c.anchorMin, c.anchorMax);
  rt.SetPivot(c.pivot);
  rt.SetSizeDelta(c.sizeDelta);
  rt.SetAnchoredPosition(c.anchoredPosition);

  // Nothing lays the child out explicitly between the setters and these reads, so the values must
  // already be current here.
  ExpectNear(Vector2(child->transform().localPosition()), c.localPosition, "local position");
  const Rect r = rt.rect();
  ExpectNear(r.position(), c.rect.position(), "rect position");
  ExpectNear(r.size(), c.rect.size(), "rect size");
  ExpectNear(rt.offsetMin(), c.offsetMin, "offsetMin");
  ExpectNear(rt.offsetMax(), c.offsetMax, "offsetMax");
}

// The stretched case, traced: the parent rect starts at (-200, -150) and the anchors span 400 x
// 150 of it, so adding the size delta (-20, 10) gives 380 x 160. Pivot (0, 1) puts the reference
// point at the span's top left, (-200, 0), and the anchored position (5, -5) moves it to (-195,
// -5). offsetMin is the anchored position minus pivot times size delta, (5, -5 - 10); offsetMax
// adds the remaining share, (5 - 20, -5).
INSTANTIATE_TEST_SUITE_P(
    HandComputed, RectModel,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
                 {10, 20}, {-50, -25, 100, 50}, {-40, -5}, {60, 45}},
        // Anchors apart: the reference point slides between them by the pivot.
        RectCase{"stretched", {0.5f, 0.5f}, {0, 0}, {1, 0.5f}, {0, 1}, {5, -5}, {-20, 10},
                 {-195, -5}, {0, -160, 380, 160}, {5, -15}, {-15, -5}},
        // Parent pivot at its corner: the parent rect starts at its origin.
        RectCase{"cornerParent", {0, 0}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50},
                 {390, 290}, {-50, -50, 50, 50}, {-60, -60}, {-10, -10}},
        RectCase{"offCentrePivot", {0.5f, 0.5f}, {0.25f, 0.5f}, {0.25f, 0.5f}, {0.2f, 0.8f}, {0, 0}, {100, 100},
                 {-100, 0}, {-20, -80, 100, 100}, {-20, -80}, {80, 20}}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST(RectTransform, WorldCornersFollowTheParentTransform) {
  Runtime runtime;
  GameObject* parent = runtime.CreateObject("Parent");
  RectTransform& p = RectTransform::Of(*parent);
  p.SetSizeDelta({400, 300});
  p.SetAnchoredPosition({1000, 500});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = runtime.CreateObject("Child", parent);
  RectTransform& rt = RectTransform::Of(*child);
  rt.SetSizeDelta({100, 50});
  rt.SetAnchoredPosition({10, 20});
  // The child spans (-40, -5) to (60, 45) around the parent's pivot. Doubled by the parent's scale
  // and moved by (1000, 500), that becomes (920, 490) to (1120, 590). Index 0 is the bottom-left
  // corner and index 2 the top-right.
  const auto corners = rt.GetWorldCorners();
  ExpectNear(Vector2(corners[0]), {920, 490}, "bottom-left");
  ExpectNear(Vector2(corners[2]), {1120, 590}, "top-right");
  EXPECT_TRUE(rt.ContainsWorldPoint({1000, 540}));
  // Ten units beyond the right edge at 1120, with y still inside, so only the x range can reject
  // it.
  EXPECT_FALSE(rt.ContainsWorldPoint({1130, 540}));

  // Collapsed (a popup at scale 0) contains nothing.
  child->transform().SetLocalScale({0, 0, 0});
  // The probe is the very point all four corners collapse onto, so a plain inclusive bounds check
  // would wrongly accept it.
  EXPECT_FALSE(rt.ContainsWorldPoint(Vector2(child->transform().position())));
}

TEST(RectTransform, OffsetsMoveTheEdgesOnly) {
  Runtime runtime;
  GameObject* parent = runtime.CreateObject("Parent");
  RectTransform::Of(*parent).SetSizeDelta({400, 300});
  RectTransform& rt = RectTransform::Of(*runtime.CreateObject("Child", parent));
  rt.FillParent();
  // With the anchors on the parent's corners, each offset moves one corner inwards: the width is
  // 400 - 10 - 30 = 360 and the height 300 - 20 - 40 = 240.
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  ExpectNear(rt.offsetMin(), {10, 20}, "offsetMin");
  ExpectNear(rt.offsetMax(), {-30, -40}, "offsetMax");
  ExpectNear(rt.size(), {360, 240}, "size");
  // The parent's lower-left corner is at (-200, -150), and offsetMin adds (10, 20).
  ExpectNear(rt.worldRect().min(), {-190, -130}, "min corner");
}

TEST(RectTransform, ParentResizeRelaysStretchedAndAnchoredChildren) {
  Runtime runtime;
  GameObject* parent = runtime.CreateObject("Parent");
  RectTransform& p = RectTransform::Of(*parent);
  p.SetSizeDelta({400, 300});
  RectTransform& topRight = RectTransform::Of(*runtime.CreateObject("TopRight", parent));
  topRight.SetAnchors({1, 1}, {1, 1});
  topRight.SetPivot({1, 1});
  topRight.SetSizeDelta({20, 20});
  RectTransform& grand = RectTransform::Of(*runtime.CreateObject("Grand", &topRight.gameObject()));
  grand.FillParent();

  // Only the top parent is touched. Its upper-right corner moves from (200, 150) to (400, 300),
  // and the change has to pass through topRight to reach the grandchild.
  p.SetSizeDelta({800, 600});
  ExpectNear(Vector2(topRight.transform().localPosition()), {400, 300}, "anchored corner follows");
  // topRight has its pivot in its upper-right corner and grand fills it, so both share that
  // corner.
  ExpectNear(grand.worldRect().max(), {400, 300}, "grandchild follows");
}

TEST(RectTransform, DirectTransformMovesBecomeTheAnchoredPosition) {
  Runtime runtime;
  GameObject* parent = runtime.CreateObject("Parent");
  RectTransform& p = RectTransform::Of(*parent);
  p.SetSizeDelta({400, 300});
  RectTransform& rt = RectTransform::Of(*runtime.CreateObject("Child", parent));
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetAnchoredPosition({10, 10});  // local (-190, -140)

  rt.transform().SetLocalPosition({-100, -100, 5});  // a tween on the local position
  // The bottom-left anchor sits at (-200, -150) in the parent, so local (-100, -100) is (100, 50)
  // away from it.
  ExpectNear(rt.anchoredPosition(), {100, 50}, "taken over");
  EXPECT_FLOAT_EQ(rt.anchoredPosition3D().z, 5);

  // The parent stands at the world origin, so this is also local (0, 0), which is (200, 150) from
  // the anchor.
  rt.transform().SetPosition({0, 0, 0});  // a move to a world point
  ExpectNear(rt.anchoredPosition(), {200, 150}, "world move");

  // The parent growing keeps the element on its anchor, at the moved offset.
  p.SetSizeDelta({600, 300});
  ExpectNear(rt.anchoredPosition(), {200, 150}, "kept");
  // At width 600 the anchor moves to (-300, -150); adding the kept (200, 150) gives (-100, 0).
  ExpectNear(Vector2(rt.transform().localPosition()), {-100, 0}, "relaid");
}

TEST(RectTransform, ReparentingKeepsTheWorldPlaceOrTheLayoutValues) {
  Runtime runtime;
  GameObject* a = runtime.CreateObject("A");
  RectTransform::Of(*a).SetSizeDelta({400, 300});
  GameObject* b = runtime.CreateObject("B");
  RectTransform& rb = RectTransform::Of(*b);
  // With its pivot in the corner, B's rect starts at its own position, (500, 0), which puts its
  // centre at (550, 50) in the world.
  rb.SetPivot({0, 0});
  rb.SetSizeDelta({100, 100});
  rb.SetAnchoredPosition({500, 0});

  GameObject* child = runtime.CreateObject("Child", a);
  RectTransform& rt = RectTransform::Of(*child);
  rt.SetSizeDelta({10, 10});
  rt.SetAnchoredPosition({20, 30});
  const Vector3 world = child->transform().position();

  // Passing true keeps the world position, so the anchored position has to be recomputed against
  // B's rect.
  child->SetParent(b, true);
  EXPECT_NEAR(glm::distance(child->transform().position(), world), 0.0f, 1e-4f);
  // In B the centre anchor sits at (50, 50) of its rect; the world place is measured from it.
  ExpectNear(rt.anchoredPosition(), {20 - 500 - 50, 30 - 50}, "world kept");

  // Passing false keeps the anchored position and lets the world position change instead.
  // ApplyLayout then places the element, since no frame runs here, and must not alter the values
  // it reads.
  child->SetParent(a, false);
  rt.ApplyLayout();
  ExpectNear(rt.anchoredPosition(), {20 - 500 - 50, 30 - 50}, "layout values kept");
}

// Rectangles are cached; whatever they are measured against changing must show in the next read.
TEST(RectTransform, RectsFollowChangesAboveThemWithoutALayoutCall) {
  Runtime runtime;
  GameObject* a = runtime.CreateObject("A");
  RectTransform::Of(*a).SetSizeDelta({400, 300});
  GameObject* b = runtime.CreateObject("B");
  RectTransform::Of(*b).SetSizeDelta({800, 600});
  GameObject* middle = runtime.CreateObject("Middle", a);
  RectTransform::Of(*middle).FillParent();
  RectTransform& leaf = RectTransform::Of(*runtime.CreateObject("Leaf", middle));
  leaf.FillParent();
  // This read matters beyond its own check: it gives the leaf a rectangle measured in A, which
  // must not survive the move below.
  ExpectNear(leaf.size(), {400, 300}, "in A");

  // The leaf's own parent stays the same, so watching only the direct parent would miss this
  // change.
  middle->SetParent(b, false);  // the grandparent changes under the leaf
  ExpectNear(leaf.size(), {800, 600}, "in B");

  // A parent that gains its RectTransform late becomes what its children measure against.
  GameObject* plain = runtime.CreateObject("Plain");
  RectTransform& orphan = RectTransform::Of(*runtime.CreateObject("Orphan", plain));
  orphan.FillParent();
  ExpectNear(orphan.size(), {0, 0}, "no parent rect");
  // Called for its effect alone: it gives the plain object a RectTransform, and the orphan,
  // already measured as empty, must notice.
  RectTransform::Of(*plain);
  ExpectNear(orphan.size(), {100, 100}, "the new parent's default size");
}

// Frames lay out only what changed; a reparent with the layout values kept is one such change.
TEST(RectTransform, TheFrameAfterAReparentPlacesTheElementInItsNewParent) {
  Runtime runtime;
  runtime.log().SetEnabled(false);
  runtime.Get<Input>().SetWindowSize(1000, 1000);
  GameObject* canvas = runtime.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  // Panels have anchor and pivot in their lower-left corner, so the top right of a panel lies at
  // (size, size) in its local space.
  auto panel = [&](const char* name, float size) {
    RectTransform& rt = RectTransform::Of(*runtime.CreateObject(name, canvas));
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({size, size});
    return &rt.gameObject();
  };
  GameObject* small = panel("Small", 200);
  GameObject* large = panel("Large", 400);
  RectTransform& corner = RectTransform::Of(*runtime.CreateObject("Corner", small));
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({10, 10});
  // Settles the first layout, so that the reparent is the only thing left for the next frame to
  // pick up.
  runtime.Frame(1.0 / 60);
  ExpectNear(Vector2(corner.transform().localPosition()), {200, 200}, "top right of the small panel");

  corner.gameObject().SetParent(large, false);
  runtime.Frame(1.0 / 60);
  ExpectNear(Vector2(corner.transform().localPosition()), {400, 400}, "top right of the large panel");
  ExpectNear(corner.anchoredPosition(), {0, 0}, "layout values kept");

  // Moved while its canvas is hidden: placed in the frame the canvas shows again.
  canvas->SetActive(false);
  runtime.Frame(1.0 / 60);
  corner.gameObject().SetParent(small, false);
  // This frame runs with the move pending and the canvas hidden; the pending placement must not be
  // lost in it.
  runtime.Frame(1.0 / 60);
  canvas->SetActive(true);
  runtime.Frame(1.0 / 60);
  ExpectNear(Vector2(corner.transform().localPosition()), {200, 200}, "back in the small panel");
}

TEST(RectTransform, PositionSetBeforeTheFirstLayoutIsKept) {
  Runtime runtime;
  GameObject* parent = runtime.CreateObject("Parent");
  RectTransform::Of(*parent).SetSizeDelta({400, 300});
  GameObject* child = runtime.CreateObject("Child", parent);
  // Set before the object has a RectTransform. With the default centre anchors and pivots the
  // anchor point is the parent's origin, so the anchored position equals this local position.
  child->transform().SetLocalPosition({30, 40, 0});
  RectTransform& rt = RectTransform::Of(*child);
  ExpectNear(rt.anchoredPosition(), {30, 40}, "kept");
  ExpectNear(Vector2(child->transform().localPosition()), {30, 40}, "unmoved");
}

}  // namespace
}  // namespace orvane::platform
