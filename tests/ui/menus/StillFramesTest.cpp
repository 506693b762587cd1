#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/endpage/EndPageFixture.h"

namespace orvane::test {
namespace {

using platform::RectTransform;
using platform::UiWork;

// The UI work one frame did, and how many elements it moved or resized.
struct FrameWork {
  UiWork work;
  int changed = 0;
};

class StillFrames : public EndPageFixture {
 protected:
  UiWork Work() { return h.runtime().Get<platform::EventSystem>().work(); }

  FrameWork OneFrame() {
    struct Seen {
      platform::ObjectRef<RectTransform> rect;
      platform::Vector3 local;
      platform::Vector2 size;
    };
    std::vector<Seen> seen;
    for (RectTransform* rt : h.runtime().FindObjectsOfType<RectTransform>(true)) {
      seen.push_back({rt->RefAs<RectTransform>(), rt->transform().localPosition(), rt->rect().size()});
    }
    const UiWork before = Work();
    h.Frames(1);
    const UiWork after = Work();
    FrameWork out;
    out.work = UiWork{after.elementsPlaced - before.elementsPlaced, after.rectsWorkedOut - before.rectsWorkedOut,
                      after.canvasesPlaced - before.canvasesPlaced, after.scrollChecks - before.scrollChecks,
                      after.controlsTinted - before.controlsTinted};
    for (const Seen& s : seen) {
      const RectTransform* rt = s.rect.Get();
      if (rt != nullptr && (rt->transform().localPosition() != s.local || rt->rect().size() != s.size)) ++out.changed;
    }
    return out;
  }

  // Frames on a screen where only animations run: each places at most what it moved, and works
  // out no rectangle, fits no canvas, checks no scrolling list and re-tints no control.
  void ExpectOnlyWhatMoves(const std::string& where) {
    for (int i = 0; i < 30; ++i) {
      SCOPED_TRACE(where + ", frame " + std::to_string(i));
      const FrameWork frame = OneFrame();
      EXPECT_LE(frame.work.elementsPlaced, static_cast<std::uint64_t>(frame.changed));
      EXPECT_EQ(frame.work.rectsWorkedOut, 0u);
      EXPECT_EQ(frame.work.canvasesPlaced, 0u);
      EXPECT_EQ(frame.work.scrollChecks, 0u);
      EXPECT_EQ(frame.work.controlsTinted, 0u);
    }
  }
};

TEST_F(StillFrames, TheWaitingMenuAndTheEndPageLayOutOnlyWhatMoves) {
  h.Seconds(1.0);  // the menu's entrance has played
  ExpectOnlyWhatMoves("menu");

  const UiWork beforeOpening = Work();
  Open(true, 3, 500);
  h.Seconds(3.0);  // the page's reveals have played
  EXPECT_GT(Work().elementsPlaced, beforeOpening.elementsPlaced) << "opening the page is work";
  ExpectOnlyWhatMoves("end page");
}

}  // namespace
}  // namespace orvane::test
