/*
 * Feeds hand-made SDL events to an InputPump and checks the single touch that comes out, frame by
 * frame. Handle takes in the events of a frame; then NextFrame yields at most one sample, or
 * Deliver passes the frame to the Input service and Runtime::Frame makes it readable. Phases are
 * written as letters, so a whole gesture compares as a short string. Other tests check where a
 * press lands and how the space bar behaves.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputPump.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace orvane::app {
namespace {

// The which field tells a real mouse from the mouse events SDL makes out of touches, which carry
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as points
// like the mouse. The device SDL_MOUSE_TOUCHID marks a touch made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// SDL sets repeat to nonzero on the key-down events it sends while a key is held.
SDL_Event Space(bool down, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = SDLK_SPACE;
  e.key.repeat = repeat;
  return e;
}
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// One letter per frame: B began, M moved, S stationary, E ended, C canceled, '.' no touch.
class InputPumpTest : public ::testing::Test {
 protected:
  void SetUp() override { pump.SetWindowSize(100, 200, 100, 200); }

  // Hands over all events of a frame, then asks for one sample. The pump keeps its state between
  // calls, so a test can continue a gesture in a second Run. Frames without a touch leave last as
  // it was.
  std::string Run(const std::vector<std::vector<SDL_Event>>& frames) {
    std::string out;
    for (const auto& events : frames) {
      for (const SDL_Event& e : events) pump.Handle(e);
      auto s = pump.NextFrame();
      if (!s) {
        out += '.';
        continue;
      }
      last = *s;
      // Indexed by the enum's value, so the letters must stay in the order of the phases.
      out += "BMSEC"[static_cast<int>(s->phase)];
    }
    return out;
  }

  InputPump pump;
  PointerSample last;
};

TEST_F(InputPumpTest, PhaseSequences) {
  struct Case {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;
    std::string expected;
  };
  // Each inner list is one frame and an empty one is a frame without events. A frame carries one
  // phase, so two taps inside the first frame need three more frames to come out as "BEBE".
  const Case cases[] = {
      {"click and hold",
       {{MouseButton(true, 10, 10)}, {}, {MouseMove(20, 10)}, {}, {MouseButton(false, 20, 10)}, {}},
       "BSMSE."},
      {"tap inside one frame still ends a frame later",
       {{MouseButton(true, 5, 5), MouseButton(false, 5, 5)}, {}, {}},
       "BE."},
      {"two taps inside one frame",
       {{MouseButton(true, 5, 5), MouseButton(false, 5, 5), MouseButton(true, 6, 6), MouseButton(false, 6, 6)},
        {},
        {},
        {}},
       "BEBE"},
      {"space bar, key repeat ignored", {{Space(true)}, {Space(true, 1)}, {Space(false)}, {}}, "BSE."},
      {"finger",
       {{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)},
        {Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f)},
        {Finger(SDL_FINGERUP, 7, 0.6f, 0.5f)}},
       "BME"},
      {"second finger keeps the touch alive",
       {{Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)},
        {Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)},
        {Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)},
        {Finger(SDL_FINGERUP, 2, 0.9f, 0.9f)}},
       "BSSE"},
      {"mouse and space together are one touch",
       {{MouseButton(true, 1, 1)}, {Space(true)}, {MouseButton(false, 1, 1)}, {Space(false)}},
       "BSSE"},
      {"right button ignored",
       {{MouseButton(true, 1, 1, SDL_BUTTON_RIGHT)}, {MouseButton(false, 1, 1, SDL_BUTTON_RIGHT)}},
       ".."},
      {"synthetic mouse from touch ignored", {{MouseButton(true, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, {}}, ".."},
      {"synthetic touch from mouse ignored", {{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}}, "."},
      {"lost focus cancels, later release is ignored",
       {{MouseButton(true, 10, 10)}, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {MouseButton(false, 10, 10)}, {}},
       "BC.."},
      {"pointer leaving with the button down cancels",
       {{MouseButton(true, 10, 10)}, {Window(SDL_WINDOWEVENT_LEAVE)}, {}},
       "BC."},
      {"pointer leaving with nothing pressed is harmless",
       {{Window(SDL_WINDOWEVENT_LEAVE)}, {MouseButton(true, 1, 1)}},
       ".B"},
      {"pressed and lost inside one frame",
       {{Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Window(SDL_WINDOWEVENT_MINIMIZED)}, {}, {}},
       "BC."},
      {"going to the background cancels",
       {{Space(true)}, {[] {
          // The event needs nothing but its type, so it is built in place.
          SDL_Event e{};
          e.type = SDL_APP_WILLENTERBACKGROUND;
          return e;
        }()}},
       "BC"},
  };
  for (const Case& c : cases) {
    // A new pump for each case, so a button still held at the end of one cannot reach the next.
    InputPump fresh;
    fresh.SetWindowSize(100, 200, 100, 200);
    pump = fresh;
    EXPECT_EQ(Run(c.frames), c.expected) << c.name;
  }
}

TEST_F(InputPumpTest, PositionsArePixelsFromTheBottomLeft) {
  // A high-density window: 100x200 points drawn on 200x400 pixels.
  pump.SetWindowSize(100, 200, 200, 400);
  // Two pixels per point, and y is flipped: x is 10 * 2 = 20 and y is (200 - 50) * 2 = 300.
  EXPECT_EQ(Run({{MouseButton(true, 10, 50)}}), "B");
  EXPECT_FLOAT_EQ(last.position.x, 20.0f);
  EXPECT_FLOAT_EQ(last.position.y, 300.0f);
  EXPECT_EQ(Run({{MouseMove(15, 50)}}), "M");
  // The delta is in pixels as well: 5 points are 10.
  EXPECT_FLOAT_EQ(last.deltaPosition.x, 10.0f);
  EXPECT_FLOAT_EQ(last.deltaPosition.y, 0.0f);
  EXPECT_EQ(Run({{MouseButton(false, 15, 40)}}), "E");
  EXPECT_FLOAT_EQ(last.position.y, 320.0f);

  // Fractions scale by the pixel size: 0.25 * 200 = 50 and (1 - 0.75) * 400 = 100.
  EXPECT_EQ(Run({{Finger(SDL_FINGERDOWN, 4, 0.25f, 0.75f)}}), "B");
  EXPECT_FLOAT_EQ(last.position.x, 50.0f);
  EXPECT_FLOAT_EQ(last.position.y, 100.0f);
}

TEST_F(InputPumpTest, SpaceBarPressesWhereThePointerIs) {
  // With no pointer seen yet the press lands in the middle of the screen.
  EXPECT_EQ(Run({{Space(true)}}), "B");
  EXPECT_FLOAT_EQ(last.position.x, 50.0f);
  EXPECT_FLOAT_EQ(last.position.y, 100.0f);
  // The move with nothing pressed gives no touch, hence the dot, but it is remembered for the next
  // press: y is 200 - 20 = 180.
  EXPECT_EQ(Run({{Space(false)}, {MouseMove(30, 20)}, {Space(true)}}), "E.B");
  EXPECT_FLOAT_EQ(last.position.x, 30.0f);
  EXPECT_FLOAT_EQ(last.position.y, 180.0f);
}

// What game code reads from the Input service, frame by frame, when the pump feeds it.
TEST(InputPumpToInputTest, GameSeesOneTouchWithTheSamePhases) {
  platform::Runtime runtime;
  platform::Input& input = runtime.Get<platform::Input>();
  InputPump pump;
  pump.SetWindowSize(100, 200, 100, 200);
  // The order matters: events go to the pump, Deliver fills the Input service, Frame advances it,
  // and only then is it read.
  auto frame = [&](std::vector<SDL_Event> events) {
    for (const SDL_Event& e : events) pump.Handle(e);
    pump.Deliver(input);
    runtime.Frame(1.0 / 60);
    if (input.touchCount() == 0) return std::string(".");
    std::string phases;
    // Adds a letter for every touch, so an unwanted second touch would lengthen the string and
    // fail the comparison at the end.
    for (const platform::Touch& t : input.touches()) phases += "BMSEC"[static_cast<int>(t.phase)];
    return phases;
  };
  std::string seen;
  seen += frame({MouseButton(true, 10, 150)});
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(input.mousePosition().x, 10.0f);
  EXPECT_FLOAT_EQ(input.mousePosition().y, 50.0f);
  seen += frame({});
  seen += frame({MouseMove(30, 150)});
  seen += frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  seen += frame({MouseButton(false, 30, 150)});
  // Press and release share a frame. The key reports down and up at once, while the touch is
  // spread over two frames as B and E.
  seen += frame({Space(true), Space(false)});
  EXPECT_TRUE(input.GetKeyDown(platform::KeyCode::Space));
  EXPECT_TRUE(input.GetKeyUp(platform::KeyCode::Space));
  seen += frame({});
  seen += frame({});
  // Press, hold, move, lost focus, ignored release, then the space tap over two frames and a quiet
  // one.
  EXPECT_EQ(seen, "BSMC.BE.");
  EXPECT_EQ(input.screenWidth(), 100);
  EXPECT_EQ(input.screenHeight(), 200);
}

TEST(InputPumpToInputTest, SpaceTypesInsteadOfDrivingWhileEditingText) {
  platform::Runtime runtime;
  platform::Input& input = runtime.Get<platform::Input>();
  InputPump pump;
  // With this off the space bar starts no touch, but the key and the typed text still reach the
  // Input service. No window size is set because no position is read.
  pump.SetSpaceDrives(false);
  pump.Handle(Space(true));
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, " 7", sizeof(typed.text.text));
  pump.Handle(typed);
  pump.Deliver(input);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.GetKey(platform::KeyCode::Space));
  EXPECT_EQ(input.inputString(), " 7");
}

}  // namespace
}  // namespace orvane::app
