/*
 * Merges mouse, finger and space-bar events into one touch and hands it to the Input service.
 * Handle turns events into held flags, a current position and a queue of edges. An edge is queued
 * when the first source goes down, when the last one goes up, or when everything held is
 * cancelled, so a Down is followed by an Up or Cancel before the next Down. NextFrame reports at
 * most one edge per call, and with none left it compares _position with _reported to tell a moving
 * touch from a resting one.
 */
#include "app/InputPump.h"

#include <SDL.h>

#include <algorithm>

namespace orvane::app {

using platform::Vector2;

namespace {

std::optional<platform::KeyCode> KeyOf(SDL_Keycode key) {
  using platform::KeyCode;
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    default:
      return std::nullopt;
  }
}

// Taps faster than the frame rate queue up; beyond this many the oldest whole taps are dropped.
constexpr std::size_t MaxPendingEdges = 8;
}  // namespace

// Sizes are raised to at least 1 because FromWindow divides by the window size.
void InputPump::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  _windowWidth = std::max(1, windowWidth);
  _windowHeight = std::max(1, windowHeight);
  _pixelWidth = std::max(1, pixelWidth);
  _pixelHeight = std::max(1, pixelHeight);
}

// Scales window coordinates to pixels and turns y over, since SDL counts it from the top. With a
// 400x800 window of 800x1600 pixels, (100, 200) becomes (200, 1600 - 400 = 1200).
Vector2 InputPump::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
  const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
  return {x * sx, static_cast<float>(_pixelHeight) - y * sy};
}

Vector2 InputPump::FromFinger(float x, float y) const {
  // Finger positions are normalised to the window.
  return {x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight)};
}

void InputPump::MoveTo(Vector2 position) {
  _position = position;
  _hasPosition = true;
}

// wasHeld is held() from before the new source was marked. A second source pressed during a touch
// joins it without queuing another Down.
void InputPump::Press(bool wasHeld) {
  if (wasHeld) return;
  _edges.push_back({Edge::Down, _position});
  // With no touch running the queue starts with a Down, so two pops remove one whole tap: the
  // ninth edge brings the queue down to 7. During a touch the front edge is the one that ends it,
  // and dropping that would leave the game with a touch that never ends, so nothing is dropped
  // then.
  while (_edges.size() > MaxPendingEdges && !_touching) {
    _edges.pop_front();
    _edges.pop_front();
  }
}

// Call it after the source's own flag is cleared: held() must already show the new state, so that
// only the last source to let go queues the Up.
void InputPump::Release(bool wasHeld) {
  if (wasHeld && !held()) _edges.push_back({Edge::Up, _position});
}

// All sources are cleared at once, so the button, key or finger releases that arrive later find
// nothing held and queue no Up after the Cancel.
void InputPump::Cancel() {
  if (!held()) return;
  _mouseHeld = false;
  _spaceHeld = false;
  _fingers.clear();
  _primaryFinger.reset();
  _edges.push_back({Edge::Cancel, _position});
}

void InputPump::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthetic mouse events; the finger events carry them already.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return;
      if (_mouseHeld) return;
      {
        // Read before _mouseHeld changes, or Press would see the new button as already held and
        // queue nothing. The finger and space cases keep the same order.
        const bool wasHeld = held();
        // While a finger is down it owns the position, so the mouse can hold the touch but not
        // move it.
        if (!_primaryFinger) MoveTo(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        _mouseHeld = true;
        Press(wasHeld);
      }
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return;
      if (!_mouseHeld) return;
      {
        const bool wasHeld = held();
        if (!_primaryFinger) MoveTo(FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        _mouseHeld = false;
        Release(wasHeld);
      }
      return;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      _wheel += platform::Vector2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip;
      _hasWheel = true;
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || _primaryFinger) return;
      MoveTo(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return;
    case SDL_FINGERDOWN: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const std::int64_t id = event.tfinger.fingerId;
      if (_fingers.contains(id)) return;
      const bool wasHeld = held();
      _fingers.insert(id);
      if (!_primaryFinger) {
        _primaryFinger = id;
        MoveTo(FromFinger(event.tfinger.x, event.tfinger.y));
      }
      Press(wasHeld);
      return;
    }
    case SDL_FINGERMOTION:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      if (_primaryFinger && *_primaryFinger == static_cast<std::int64_t>(event.tfinger.fingerId)) {
        MoveTo(FromFinger(event.tfinger.x, event.tfinger.y));
      }
      return;
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const std::int64_t id = event.tfinger.fingerId;
      if (!_fingers.contains(id)) return;
      const bool wasHeld = held();
      _fingers.erase(id);
      if (_primaryFinger && *_primaryFinger == id) {
        MoveTo(FromFinger(event.tfinger.x, event.tfinger.y));
        // Another finger still down keeps the touch going from where it is.
        if (_fingers.empty()) {
          _primaryFinger.reset();
        } else {
          // The set is ordered, so the lowest remaining id takes over. _position stays where the
          // lifted finger left it until the new primary finger moves, and Release queues no Up
          // because held() is still true.
          _primaryFinger = *_fingers.begin();
        }
      }
      Release(wasHeld);
      return;
    }
    case SDL_TEXTINPUT:
      _text += event.text.text;
      return;
    case SDL_KEYDOWN:
      // Repeats of a held key are ignored, so one physical press gives one key edge.
      if (event.key.repeat != 0) return;
      if (auto key = KeyOf(event.key.keysym.sym)) _keyEdges.emplace_back(*key, true);
      if (event.key.keysym.sym != SDLK_SPACE || !_spaceDrives || _spaceHeld) return;
      {
        const bool wasHeld = held();
        // The space bar has no position of its own. It uses the last known one, or the middle of
        // the picture if there was none: (400, 800) for 800x1600 pixels.
        if (!_hasPosition) MoveTo({_pixelWidth * 0.5f, _pixelHeight * 0.5f});
        _spaceHeld = true;
        Press(wasHeld);
      }
      return;
    case SDL_KEYUP:
      if (auto key = KeyOf(event.key.keysym.sym)) _keyEdges.emplace_back(*key, false);
      // _spaceDrives is not asked here, so a hold that began before driving was switched off can
      // still end.
      if (event.key.keysym.sym != SDLK_SPACE || !_spaceHeld) return;
      {
        const bool wasHeld = held();
        _spaceHeld = false;
        Release(wasHeld);
      }
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          Cancel();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          // Only a held mouse button makes leaving the window matter; a touch held by finger or
          // space alone goes on.
          if (_mouseHeld) Cancel();
          break;
        default:
          break;
      }
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      Cancel();
      return;
    default:
      return;
  }
}

void InputPump::Apply(const std::optional<PointerSample>& sample, platform::Input& input) {
  if (!sample) return;
  switch (sample->phase) {
    case PointerPhase::Began:
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
      input.SetPointer(FingerId, true, sample->position);
      break;
    case PointerPhase::Ended:
      input.SetPointer(FingerId, false, sample->position);
      break;
    case PointerPhase::Canceled:
      input.CancelPointers();
      break;
  }
}

// Keys, text and wheel movement are cleared once handed over, so that the next frame does not
// repeat them. Call it once per frame, because each call also uses up an edge.
std::optional<PointerSample> InputPump::Deliver(platform::Input& input) {
  input.SetWindowSize(_pixelWidth, _pixelHeight);
  auto sample = NextFrame();
  Apply(sample, input);
  for (const auto& [key, down] : _keyEdges) input.SetKey(key, down);
  _keyEdges.clear();
  if (!_text.empty()) input.AddText(_text);
  _text.clear();
  // The wheel scrolls what is under the pointer (last known mouse position).
  if (_hasWheel) input.AddScroll(_wheel, _position);
  _wheel = platform::Vector2(0.0f);
  _hasWheel = false;
  return sample;
}

std::optional<PointerSample> InputPump::NextFrame() {
  while (!_edges.empty()) {
    // Stopping after one reported edge is what makes a quick tap last two frames. The position is
    // the one stored with the edge, not the current one, so a later movement does not shift the
    // tap.
    const PendingEdge e = _edges.front();
    _edges.pop_front();
    if (e.edge == Edge::Down) {
      if (_touching) continue;  // cannot happen with paired edges; keep the running touch
      _touching = true;
      _reported = e.position;
      return PointerSample{PointerPhase::Began, e.position, {0, 0}};
    }
    if (!_touching) continue;
    _touching = false;
    const Vector2 at = e.position;
    PointerSample sample{e.edge == Edge::Up ? PointerPhase::Ended : PointerPhase::Canceled, at, at - _reported};
    _reported = at;
    return sample;
  }
  if (!_touching) return std::nullopt;
  // The delta runs from the last reported position and so sums all motion events since then. From
  // (100, 50) to (103, 50) gives Moved with (3, 0); a call with no further motion gives
  // Stationary.
  const Vector2 delta = _position - _reported;
  _reported = _position;
  const bool moved = delta.x != 0.0f || delta.y != 0.0f;
  return PointerSample{moved ? PointerPhase::Moved : PointerPhase::Stationary, _position, delta};
}

}  // namespace orvane::app
