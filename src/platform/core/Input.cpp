/*
 * Turns raw pointer, key, text and scroll reports into one fixed set of values per frame. The
 * setters write to latches and pending buffers, Derive moves those into the per-frame members, and
 * the getters read only after Refresh has run. Reporting setters such as SetPointer and SetKey
 * also call Refresh before storing, so a report cannot leak into the frame that has just run.
 * Pointer and scroll positions are scaled from window to screen pixels when they are reported. The
 * screen-size methods work on plain members and do not wait for a frame.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"

namespace orvane::platform {

Input::Input(Runtime& runtime) : _runtime(runtime) {}

// ---- derivation ------------------------------------------------------------------------------

void Input::Refresh() {
  // The first caller in a frame does the work and later ones return at once. With _derivedFrame 5
  // and a read in frame 8, the first Derive covers the unread frames and the second produces frame
  // 8, so a press reported after frame 5 already reads as Stationary if the finger is held still.
  const long long frame = _runtime.time().frameCount();
  if (frame == _derivedFrame) return;
  // Frames that nobody read and that no report followed all saw the same raw state: one
  // derivation stands for them, so this frame's phases are what it would have read anyway.
  if (_derivedFrame >= 0 && frame - _derivedFrame > 1) Derive();
  _derivedFrame = frame;
  Derive();
}

// Consumes the latches, so running it twice for one frame would lose edges; Refresh guards against
// that. The order matters: old touches first, then new presses, then the cleanup of _raw, which
// needs the finished list.
void Input::Derive() {
  std::vector<Touch> next;
  std::vector<int> reported;

  // Touches that were live last frame move on, end or are canceled.
  for (const Touch& previous : _touches) {
    if (previous.phase == TouchPhase::Ended || previous.phase == TouchPhase::Canceled) continue;
    // The entry still exists, because the cleanup below keeps it for as long as its touch is live.
    RawPointer& raw = _raw[previous.fingerId];
    Touch touch = previous;
    if (raw.canceled) {
      touch.phase = TouchPhase::Canceled;
      touch.deltaPosition = Vector2(0.0f);
    } else if (!raw.down || raw.pressLatched) {
      // Released (a fresh press since then begins next frame, never two touches of one finger).
      const Vector2 end = raw.down ? previous.position : raw.position;
      touch.phase = TouchPhase::Ended;
      touch.deltaPosition = end - previous.position;
      touch.position = end;
    } else {
      touch.deltaPosition = raw.position - previous.position;
      touch.position = raw.position;
      touch.phase = touch.deltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    next.push_back(touch);
    reported.push_back(previous.fingerId);
  }

  // New presses, in finger order.
  for (auto& [id, raw] : _raw) {
    // A press that follows a cancel keeps its latch and begins one frame later, once the cleanup
    // loop has reset canceled.
    if (raw.canceled || !raw.pressLatched) continue;
    // The old touch of this finger was reported in this frame, so the latch stays set and gives
    // Began in the next one.
    if (std::find(reported.begin(), reported.end(), id) != reported.end()) continue;
    raw.pressLatched = false;
    Touch touch;
    touch.fingerId = id;
    // A tap that is already over begins where it was pressed. Pressed at (10,10) and released at
    // (14,10), it gives Began at (10,10), then Ended with a delta of (4,0).
    touch.position = raw.down ? raw.position : raw.pressPosition;
    touch.phase = TouchPhase::Began;
    next.push_back(touch);
  }

  for (auto it = _raw.begin(); it != _raw.end();) {
    it->second.canceled = false;
    const bool live = std::any_of(next.begin(), next.end(), [&](const Touch& t) {
      return t.fingerId == it->first && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    // A released finger whose touch has just Began must stay, or the next derivation could not
    // report its end.
    if (!it->second.down && !it->second.pressLatched && !live) {
      it = _raw.erase(it);
    } else {
      ++it;
    }
  }

  _touches = std::move(next);
  // With no touches the old value stays, which is what mousePosition returns after a release.
  if (!_touches.empty()) _lastPointerPosition = _touches.front().position;

  for (std::size_t k = 0; k < kKeyCount; ++k) {
    RawKey& key = _rawKeys[k];
    _keyDown[k] = key.pressLatched;
    _keyUp[k] = key.releaseLatched;
    // The latch counts as held, so a key tapped between two frames reads as down, held and up in
    // the same frame.
    _keyHeld[k] = key.down || key.pressLatched;
    key.pressLatched = false;
    key.releaseLatched = false;
  }
  _frameText = std::move(_pendingText);
  // A moved-from string has unspecified contents, so it is emptied explicitly before AddText
  // appends again.
  _pendingText.clear();
  _frameScroll = _pendingScroll;
  _pendingScroll = Vector2(0.0f);
}

// ---- game side -------------------------------------------------------------------------------

int Input::touchCount() {
  Refresh();
  return static_cast<int>(_touches.size());
}

Touch Input::GetTouch(int index) {
  Refresh();
  if (index < 0 || static_cast<std::size_t>(index) >= _touches.size()) {
    _runtime.log().Error("Index out of bounds in GetTouch: " + std::to_string(index));
    return Touch{};
  }
  return _touches[static_cast<std::size_t>(index)];
}

// The reference shows the current frame only: the next derivation replaces the contents and
// invalidates references to elements.
const std::vector<Touch>& Input::touches() {
  Refresh();
  return _touches;
}

// Surviving touches stay ahead of new presses in the list, so a second finger cannot take over
// button 0 while the first is held.
bool Input::GetMouseButton(int button) {
  Refresh();
  if (button != 0 || _touches.empty()) return false;
  const TouchPhase phase = _touches.front().phase;
  return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

bool Input::GetMouseButtonDown(int button) {
  Refresh();
  return button == 0 && !_touches.empty() && _touches.front().phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
  Refresh();
  if (button != 0 || _touches.empty()) return false;
  const TouchPhase phase = _touches.front().phase;
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

Vector2 Input::mousePosition() {
  Refresh();
  return _lastPointerPosition;
}

bool Input::GetKey(KeyCode key) {
  Refresh();
  // A negative value becomes huge in this cast, so the single comparison rejects both ends of the
  // range.
  const auto k = static_cast<std::size_t>(key);
  return k < kKeyCount && _keyHeld[k];
}

bool Input::GetKeyDown(KeyCode key) {
  Refresh();
  const auto k = static_cast<std::size_t>(key);
  return k < kKeyCount && _keyDown[k];
}

bool Input::GetKeyUp(KeyCode key) {
  Refresh();
  const auto k = static_cast<std::size_t>(key);
  return k < kKeyCount && _keyUp[k];
}

const std::string& Input::inputString() {
  Refresh();
  return _frameText;
}

// ---- screen ----------------------------------------------------------------------------------

int Input::screenWidth() const { return _resolutionWidth > 0 ? _resolutionWidth : _windowWidth; }

int Input::screenHeight() const { return _resolutionHeight > 0 ? _resolutionHeight : _windowHeight; }

void Input::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    _runtime.log().Error("SetResolution refused: " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  // Both sizes are stored together and are positive, so screenWidth and screenHeight switch away
  // from the window size at the same time.
  _resolutionWidth = width;
  _resolutionHeight = height;
  _fullScreen = fullScreen;
}

void Input::SetWindowSize(int width, int height) {
  if (width <= 0 || height <= 0) return;  // minimised: keep the last real size
  // A chosen render resolution keeps its share of a window that changes size, so a resized
  // window is neither stretched nor left at the old shape.
  if (_resolutionWidth > 0 && _resolutionHeight > 0 && _windowWidth > 0 && _windowHeight > 0 &&
      (width != _windowWidth || height != _windowHeight)) {
    // The width share scales both axes, so the new resolution takes the window's shape. With a 450
    // wide window and a 900 wide resolution the share is 2, and a resize to 600x800 gives
    // 1200x1600. This has to run before the old window size is overwritten.
    const double share = static_cast<double>(_resolutionWidth) / static_cast<double>(_windowWidth);
    // At least 1, because 0 would mean that no resolution is set.
    _resolutionWidth = std::max(1, static_cast<int>(std::lround(width * share)));
    _resolutionHeight = std::max(1, static_cast<int>(std::lround(height * share)));
  }
  _windowWidth = width;
  _windowHeight = height;
}

// The divisors are positive, since SetWindowSize refuses other values. In a 450 wide window with a
// 900 wide screen, x 225 becomes 450.
Vector2 Input::WindowToScreen(Vector2 p) const {
  return Vector2(p.x * static_cast<float>(screenWidth()) / static_cast<float>(_windowWidth),
                 p.y * static_cast<float>(screenHeight()) / static_cast<float>(_windowHeight));
}

Vector2 Input::ScreenToWindow(Vector2 p) const {
  return Vector2(p.x * static_cast<float>(_windowWidth) / static_cast<float>(screenWidth()),
                 p.y * static_cast<float>(_windowHeight) / static_cast<float>(screenHeight()));
}

// ---- front end -------------------------------------------------------------------------------

void Input::SetPointer(int fingerId, bool down, Vector2 windowPosition) {
  Refresh();  // the frame that just ran keeps the state it had
  RawPointer& raw = _raw[fingerId];
  const Vector2 position = WindowToScreen(windowPosition);
  // Only the change from up to down latches, so repeated reports of a held finger are moves. A
  // finger reported up without a press never becomes a touch, and its entry is dropped at the next
  // derivation.
  if (down && !raw.down) {
    raw.pressLatched = true;
    raw.pressPosition = position;
  }
  raw.down = down;
  raw.position = position;
}

void Input::CancelPointers() {
  Refresh();  // the frame that just ran keeps the state it had
  for (auto& [id, raw] : _raw) {
    raw.canceled = true;
    raw.down = false;
    // A press that no frame has seen yet is discarded here and never shows up as Began.
    raw.pressLatched = false;
  }
}

void Input::SetKey(KeyCode key, bool down) {
  Refresh();  // the frame that just ran keeps the state it had
  const auto k = static_cast<std::size_t>(key);
  if (k >= kKeyCount) return;
  RawKey& raw = _rawKeys[k];
  // Repeated down reports of a held key do not latch again, so GetKeyDown is true for one frame
  // per press.
  if (down && !raw.down) raw.pressLatched = true;
  if (!down && raw.down) raw.releaseLatched = true;
  raw.down = down;
}

void Input::AddText(std::string_view utf8) {
  Refresh();
  _pendingText.append(utf8);
}

void Input::AddScroll(Vector2 notches, Vector2 windowPosition) {
  Refresh();
  // Several wheel reports before the next derivation add up.
  _pendingScroll += notches;
  _scrollPosition = WindowToScreen(windowPosition);
}

Vector2 Input::mouseScrollDelta() {
  Refresh();
  return _frameScroll;
}

Vector2 Input::mouseScrollPosition() {
  Refresh();
  return _scrollPosition;
}

}  // namespace orvane::platform
