/*
 * Feeds pointer, key and text events to Input and checks what game code would read from it. The
 * tests follow one pattern: report raw input, run a frame, then read. A frame turns the reports
 * into touch phases, mouse buttons, key states and text, and those one-frame signals are gone or
 * changed after the next frame. Window and resolution changes differ, as they can be read back at
 * once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each test gets a fresh Runtime and a window of 1000 by 2000, the size the scaling numbers
// further down are based on.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.log().SetEnabled(false);
    input.SetWindowSize(1000, 2000);
  }
  // One frame, then what the game code of the next frame would read.
  void Frame() { runtime.Frame(kFrame); }
  // Lists the phases in touch order, so one comparison checks both how many touches there are and
  // their states.
  std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : input.touches()) out.push_back(t.phase);
    return out;
  }

  Runtime runtime;
  // Must stay below runtime: members are built in the order they are declared, and this reference
  // is taken from it.
  Input& input = runtime.Get<Input>();
};

// Follows one finger through its whole life, with the mouse button mirroring it. The delta is the
// move since the last frame: (130, 190) - (100, 200) = (30, -10).
TEST_F(InputTest, HeldPointerGoesThroughBeganMovedStationaryEnded) {
  input.SetPointer(true, {100, 200});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  Touch t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vector2(100, 200));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));

  input.SetPointer(true, {130, 190});
  Frame();
  t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, Vector2(30, -10));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));

  // No new report came in, so the held finger stays down and only its phase changes.
  Frame();
  t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

  // The release also moves the pointer; Ended wins over Moved, and the touch carries the release
  // position for this one last frame.
  input.SetPointer(false, {140, 180});
  Frame();
  t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, Vector2(140, 180));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));

  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mousePosition(), Vector2(140, 180));  // the mouse stays where it was let go
}

// Reading does not use up a press, so several components can ask in the same frame.
TEST_F(InputTest, EveryReaderOfOneFrameSeesTheSamePhase) {
  input.SetPointer(true, {10, 10});
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
}

// Both changes arrive before a frame has run, yet each gets its own frame: the press shows at (50,
// 60), the release one frame later at (55, 60).
TEST_F(InputTest, TapBetweenTwoFramesIsNotLost) {
  input.SetPointer(true, {50, 60});
  input.SetPointer(false, {55, 60});
  Frame();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
  EXPECT_EQ(input.GetTouch(0).position, Vector2(50, 60));
  Frame();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_EQ(input.GetTouch(0).position, Vector2(55, 60));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

// The new press waits a frame behind the release, so game code sees two separate touches and not
// one that jumped from (10, 10) to (20, 20).
TEST_F(InputTest, ReleaseAndPressBetweenFramesEndsThenBeginsAgain) {
  input.SetPointer(true, {10, 10});
  Frame();
  input.SetPointer(false, {10, 10});
  input.SetPointer(true, {20, 20});
  Frame();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
  Frame();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
  EXPECT_EQ(input.GetTouch(0).position, Vector2(20, 20));
}

// Canceled touches stay readable for one frame, and the mouse button goes up as well, so code that
// follows only the button also lets go.
TEST_F(InputTest, LosingThePointerCancelsHeldTouches) {
  input.SetPointer(0, true, {10, 10});
  input.SetPointer(1, true, {30, 30});
  Frame();
  EXPECT_EQ(input.touchCount(), 2);
  input.CancelPointers();
  Frame();
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Canceled}));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

// Touches are ordered by arrival and not by id: finger 3 came first and stays at index 0.
TEST_F(InputTest, FingersKeepTheirOrderAndIds) {
  input.SetPointer(3, true, {1, 1});
  Frame();
  input.SetPointer(1, true, {2, 2});
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  // The first finger is the mouse.
  EXPECT_EQ(input.mousePosition(), Vector2(1, 1));
}

// An index past the last touch gives a dummy with id -1, so callers can tell it from a real
// finger.
TEST_F(InputTest, OutOfRangeTouchIsACanceledPlaceholder) {
  Frame();
  const Touch t = input.GetTouch(5);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_FALSE(input.GetMouseButton(1));
}

// The scale is 750 / 1000 = 0.75 on both axes: a pointer at window (1000, 2000) reads as (750,
// 1500), and screen (75, 150) goes back to window (100, 200).
TEST_F(InputTest, RenderResolutionBecomesTheScreenAndScalesPointers) {
  EXPECT_EQ(input.screenWidth(), 1000);
  input.SetResolution(750, 1500, true);
  EXPECT_EQ(input.screenWidth(), 750);
  EXPECT_EQ(input.screenHeight(), 1500);
  EXPECT_EQ(input.windowWidth(), 1000);
  input.SetPointer(true, {1000, 2000});
  Frame();
  EXPECT_EQ(input.GetTouch(0).position, Vector2(750, 1500));
  EXPECT_EQ(input.ScreenToWindow({75, 150}), Vector2(100, 200));

  input.SetResolution(0, 100, true);  // refused
  EXPECT_EQ(input.screenWidth(), 750);
}

// Down and up last one frame each, while GetKey stays true in between and is already false in the
// frame that reports the release.
TEST_F(InputTest, KeysReportDownHeldUpOncePerChange) {
  input.SetKey(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  Frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  input.SetKey(KeyCode::Space, false);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

// Pieces added before a frame are joined in order. The second one is a single UTF-8 character of
// two bytes, which must come through unchanged.
TEST_F(InputTest, TypedTextBelongsToOneFrame) {
  input.AddText("ab");
  input.AddText("\xC3\xA9");
  Frame();
  EXPECT_EQ(input.inputString(), "ab\xC3\xA9");
  Frame();
  EXPECT_EQ(input.inputString(), "");
}

}  // namespace
}  // namespace orvane::platform
