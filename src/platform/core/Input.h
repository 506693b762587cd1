#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"

namespace orvane::platform {

class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame. Positions are screen pixels, origin bottom-left.
struct Touch {
  int fingerId = -1;
  Vector2 position{0.0f, 0.0f};
  Vector2 deltaPosition{0.0f, 0.0f};
  TouchPhase phase = TouchPhase::Canceled;
};

enum class KeyCode {
  Space,
  Return,
  Escape,
  Backspace,
  Delete,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Count
};

// Pointer, keyboard and screen state as game code sees it (runtime.Get<Input>()).
//
// The front end (and tests) only report raw states, between frames: SetPointer(finger, down,
// position) whenever a pointer changes, SetKey, AddText, CancelPointers when the window loses the
// pointer. The phases game code reads are derived once per frame (Runtime frame count), so every
// reader of one frame sees the same touches, whether or not earlier frames were read. A press and
// release that both happen between two frames still give Began in one frame and Ended in the
// next.
//
// "Screen" is the render target: the window size until game code sets a render resolution, then
// that resolution. Pointer positions are reported in window pixels and scaled into screen pixels.
class Input {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static constexpr int DefaultWindowWidth = 450;
  static constexpr int DefaultWindowHeight = 975;

  explicit Input(Runtime& runtime);

  // ---- touches (game side) ----
  int touchCount();
  // A copy of touch `index` of this frame; an out-of-range index gives a Canceled touch with
  // fingerId -1 (and a logged error) instead of failing.
  Touch GetTouch(int index);
  const std::vector<Touch>& touches();

  // The first touch of the frame acts as mouse button 0; other buttons are never down.
  bool GetMouseButton(int button);
  bool GetMouseButtonDown(int button);
  bool GetMouseButtonUp(int button);
  // Position of the first touch, or where the last one was.
  Vector2 mousePosition();

  // ---- keyboard (game side) ----
  bool GetKey(KeyCode key);
  bool GetKeyDown(KeyCode key);
  bool GetKeyUp(KeyCode key);
  // UTF-8 text typed since the previous frame.
  const std::string& inputString();

  // ---- mouse wheel (game side) ----
  // Wheel notches turned since the previous frame (y > 0: away from the user, x > 0: right),
  // and the screen point the pointer was over.
  Vector2 mouseScrollDelta();
  Vector2 mouseScrollPosition();

  // ---- screen ----
  int screenWidth() const;
  int screenHeight() const;
  // Render resolution; non-positive sizes are refused. The front end draws at this size.
  void SetResolution(int width, int height, bool fullScreen);
  bool hasCustomResolution() const { return _resolutionWidth > 0; }
  bool fullScreen() const { return _fullScreen; }
  int windowWidth() const { return _windowWidth; }
  int windowHeight() const { return _windowHeight; }
  Vector2 WindowToScreen(Vector2 windowPosition) const;
  Vector2 ScreenToWindow(Vector2 screenPosition) const;

  // Plain settings the front end reads.
  int sleepTimeout() const { return _sleepTimeout; }
  void SetSleepTimeout(int timeout) { _sleepTimeout = timeout; }
  bool runInBackground() const { return _runInBackground; }
  void SetRunInBackground(bool run) { _runInBackground = run; }
  // Set while a text field has the focus, so the front end can open text input.
  bool textInputWanted() const { return _textInputWanted; }
  void SetTextInputWanted(bool wanted) { _textInputWanted = wanted; }

  // ---- front end ----
  void SetWindowSize(int width, int height);
  // Position in window pixels, origin bottom-left.
  void SetPointer(int fingerId, bool down, Vector2 windowPosition);
  void SetPointer(bool down, Vector2 windowPosition) { SetPointer(0, down, windowPosition); }
  // Every held pointer ends as Canceled in the next frame (focus lost, window left).
  void CancelPointers();
  void SetKey(KeyCode key, bool down);
  void AddText(std::string_view utf8);
  void AddScroll(Vector2 notches, Vector2 windowPosition);

 private:
  struct RawPointer {
    bool down = false;
    bool pressLatched = false;  // went down since the last derivation
    bool canceled = false;
    Vector2 position{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
  };
  struct RawKey {
    bool down = false;
    bool pressLatched = false;
    bool releaseLatched = false;
  };
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

  void Refresh();
  void Derive();

  Runtime& _runtime;
  long long _derivedFrame = -1;

  std::map<int, RawPointer> _raw;
  std::vector<Touch> _touches;
  Vector2 _lastPointerPosition{0.0f, 0.0f};

  std::array<RawKey, kKeyCount> _rawKeys{};
  std::array<bool, kKeyCount> _keyHeld{};
  std::array<bool, kKeyCount> _keyDown{};
  std::array<bool, kKeyCount> _keyUp{};
  std::string _pendingText;
  std::string _frameText;
  Vector2 _pendingScroll{0.0f, 0.0f};
  Vector2 _frameScroll{0.0f, 0.0f};
  Vector2 _scrollPosition{0.0f, 0.0f};

  int _windowWidth = DefaultWindowWidth;
  int _windowHeight = DefaultWindowHeight;
  int _resolutionWidth = 0;
  int _resolutionHeight = 0;
  bool _fullScreen = true;
  int _sleepTimeout = SystemSetting;
  bool _runInBackground = false;
  bool _textInputWanted = false;
};

}  // namespace orvane::platform
