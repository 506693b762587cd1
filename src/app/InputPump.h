#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/MathTypes.h"

union SDL_Event;

namespace orvane::app {

using PointerPhase = platform::TouchPhase;

// The one pointer the game sees in a frame. Positions are window pixels from the bottom-left.
struct PointerSample {
  PointerPhase phase = PointerPhase::Began;
  platform::Vector2 position{0, 0};
  platform::Vector2 deltaPosition{0, 0};
};

// Turns the left mouse button, touches and the space bar into a single phone-style touch.
// Feed it every SDL event of a frame with Handle, then call Deliver (or NextFrame) once. A press
// and release that both arrive between two frames are still seen: Began this frame, Ended the
// next. Keys and typed text are passed on to the Input service as they came.
class InputPump {
 public:
  // The pointer id the single touch uses on the Input service.
  static constexpr int FingerId = 0;

  // Window size in SDL's window coordinates and in pixels (they differ on high-density screens).
  void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  void Handle(const SDL_Event& event);
  // The touch of this frame, or nothing when no finger is on the screen.
  std::optional<PointerSample> NextFrame();
  // NextFrame, handed to the Input service with this frame's keys, text and window size.
  std::optional<PointerSample> Deliver(platform::Input& input);
  static void Apply(const std::optional<PointerSample>& sample, platform::Input& input);

  // While a text field is being edited the space bar types instead of driving.
  void SetSpaceDrives(bool drives) { _spaceDrives = drives; }

  // Anything that takes the pointer away from the window (focus lost, minimised, app going to the
  // background): a held touch ends as Canceled.
  void Cancel();

  bool held() const { return _mouseHeld || _spaceHeld || !_fingers.empty(); }
  // Last known pointer position, also while nothing is pressed (mouse hover).
  platform::Vector2 pointerPosition() const { return _position; }
  bool hasPointerPosition() const { return _hasPosition; }
  int pixelWidth() const { return _pixelWidth; }
  int pixelHeight() const { return _pixelHeight; }

 private:
  enum class Edge { Down, Up, Cancel };
  struct PendingEdge {
    Edge edge;
    platform::Vector2 position;
  };

  platform::Vector2 FromWindow(float x, float y) const;
  platform::Vector2 FromFinger(float x, float y) const;
  void Press(bool wasHeld);
  void Release(bool wasHeld);
  void MoveTo(platform::Vector2 position);

  int _windowWidth = 1;
  int _windowHeight = 1;
  int _pixelWidth = 1;
  int _pixelHeight = 1;

  bool _mouseHeld = false;
  bool _spaceHeld = false;
  std::set<std::int64_t> _fingers;
  std::optional<std::int64_t> _primaryFinger;

  platform::Vector2 _position{0, 0};
  bool _hasPosition = false;
  std::deque<PendingEdge> _edges;
  bool _touching = false;  // a touch is on the screen as far as the game has been told
  platform::Vector2 _reported{0, 0};

  bool _spaceDrives = true;
  std::vector<std::pair<platform::KeyCode, bool>> _keyEdges;
  std::string _text;
  platform::Vector2 _wheel{0, 0};
  bool _hasWheel = false;
};

}  // namespace orvane::app
