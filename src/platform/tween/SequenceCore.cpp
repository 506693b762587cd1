/*
 * Builds and plays a timeline of child tweens and callbacks. Build calls place items and stretch
 * _duration until Lock sorts the items and closes the timeline. Render then splits each step into
 * stretches that stay within one loop, and Move carries the playhead over each stretch,
 * positioning children and firing callbacks. Callbacks may kill the sequence in the middle of
 * this, so activity is checked again along the way.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <string>

namespace orvane::platform {

SequenceCore::SequenceCore() : TweenCore(true, 0, DefaultSequenceEase) {}

// Counts dropped children too, but not callbacks.
std::size_t SequenceCore::childCount() const {
  return static_cast<std::size_t>(std::count_if(_items.begin(), _items.end(), [](const Item& i) { return i.tween; }));
}

// An inactive sequence refuses silently, the other cases with a warning. A nested sequence is
// closed because its parent has already stored its length.
bool SequenceCore::CanBuild(const char* what) const {
  if (!IsActive()) return false;
  if (_locked) {
    Warn(std::string("sequence: ") + what + " refused, the sequence has already started");
    return false;
  }
  if (IsNested()) {
    Warn(std::string("sequence: ") + what + " refused, the sequence is already inside another one");
    return false;
  }
  return true;
}

// The null test comes first, as the later checks dereference the child.
bool SequenceCore::CanAdopt(const std::shared_ptr<TweenCore>& child) const {
  if (!child || !child->IsActive()) {
    Warn("sequence: cannot add a tween that is no longer active");
    return false;
  }
  if (child.get() == this) {
    Warn("sequence: cannot add a sequence to itself");
    return false;
  }
  if (child->IsNested()) {
    Warn("sequence: the tween is already inside a sequence");
    return false;
  }
  if (child->IsStartedUp() || child->HasRendered()) {
    Warn("sequence: cannot add a tween that has already started");
    return false;
  }
  return true;
}

// The offset from AdoptInto delays the item but not _lastInsertAt, so a Join lines up with the
// insertion time. For at = 1, offset 0.5 and length 2, the item runs from 1.5 to 3.5 while
// _lastInsertAt is 1.
void SequenceCore::AddChild(double at, const std::shared_ptr<TweenCore>& child) {
  const double offset = child->AdoptInto(*this);
  Item item;
  item.at = std::max(0.0, at) + offset;
  item.tween = child;
  item.length = child->FullDuration();
  item.order = _nextOrder++;
  _lastInsertAt = std::max(0.0, at);
  _duration = std::max(_duration, item.at + item.length);
  _items.push_back(std::move(item));
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& child) {
  if (!CanBuild("Insert") || !CanAdopt(child)) return false;
  AddChild(at, child);
  return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& child) {
  if (!CanBuild("Append") || !CanAdopt(child)) return false;
  AddChild(_duration, child);
  return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& child) {
  if (!CanBuild("Join") || !CanAdopt(child)) return false;
  AddChild(_lastInsertAt, child);
  return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& child) {
  if (!CanBuild("Prepend") || !CanAdopt(child)) return false;
  // Measured before adoption, so the delay is added by hand and a negative loop count is taken as
  // one loop. Shifting must precede AddChild, or the new child would move as well.
  const double length = child->Delay() + (child->Loops() < 0 ? child->LoopDuration() : child->FullDuration());
  Shift(length);
  AddChild(0, child);
  return true;
}

bool SequenceCore::AppendInterval(double seconds) {
  if (!CanBuild("AppendInterval")) return false;
  _duration += std::max(0.0, seconds);
  return true;
}

bool SequenceCore::PrependInterval(double seconds) {
  if (!CanBuild("PrependInterval")) return false;
  Shift(std::max(0.0, seconds));
  return true;
}

// Leaves _lastInsertAt alone, so a Join after a callback still refers to the last tween.
bool SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  if (!CanBuild("InsertCallback")) return false;
  Item item;
  item.at = std::max(0.0, at);
  item.callback = std::move(callback);
  item.order = _nextOrder++;
  // A callback after everything else stretches the timeline to reach it.
  _duration = std::max(_duration, item.at);
  _items.push_back(std::move(item));
  return true;
}

bool SequenceCore::AppendCallback(std::function<void()> callback) {
  return InsertCallback(_duration, std::move(callback));
}

bool SequenceCore::PrependCallback(std::function<void()> callback) { return InsertCallback(0, std::move(callback)); }

void SequenceCore::Shift(double seconds) {
  for (Item& item : _items) item.at += seconds;
  _duration += seconds;
  _lastInsertAt += seconds;
}

void SequenceCore::Lock() {
  if (_locked) return;
  _locked = true;
  // Move relies on this time order; items at the same time keep the order they were added in.
  std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
    return a.at < b.at || (a.at == b.at && a.order < b.order);
  });
  for (Item& item : _items) {
    if (item.tween) item.tween->Lock();
  }
}

// An interval alone is enough to start; an empty timeline of no length is not.
bool SequenceCore::OnStartUp() { return !_items.empty() || _duration > 0; }

double SequenceCore::Playhead(const LoopState& state) const {
  if (_duration <= 0) return 0;
  double head = state.position;
  // Odd Yoyo loops are mirrored before easing, so they retrace the same curve: with duration 4,
  // position 1 becomes 3.
  if (_loopType == LoopType::Yoyo && state.loop % 2 == 1) head = _duration - state.position;
  if (_ease == Ease::Linear) return head;
  return _duration * Evaluate(_ease, static_cast<float>(head / _duration), _overshoot);
}

void SequenceCore::Render(const LoopState& previous, const LoopState& next, bool firstRender) {
  // -1 stands for "before the timeline", so that callbacks at 0 fire at a loop's start.
  const LoopState from = firstRender ? LoopState{} : previous;
  double head = firstRender ? -1.0 : Playhead(previous);
  // Finishes each loop crossed. With duration 2 and Restart, going from 1.5 in loop 0 to 0.5 in
  // loop 1 makes the moves 1.5 to 2, 2 to 0 and -1 to 0.5; with Yoyo they are 1.5 to 2 and 2 to
  // 1.5.
  for (int loop = from.loop; loop < next.loop; ++loop) {
    Move(head, Playhead({loop, _duration, false}));
    if (!IsActive()) return;
    const bool forwardLeg = _loopType != LoopType::Yoyo || (loop + 1) % 2 == 0;
    if (_loopType != LoopType::Yoyo) {
      // A restart puts every child back to its start before the next pass.
      Move(_duration, 0);
      if (!IsActive()) return;
    }
    head = forwardLeg ? -1.0 : _duration;
  }
  Move(head, Playhead(next));
}

void SequenceCore::Move(double from, double to) {
  if (to >= from) {
    for (std::size_t i = 0; i < _items.size(); ++i) {
      if (!IsActive()) return;
      Item& item = _items[i];
      if (!item.tween) {
        // The start is excluded and the end included, so a callback exactly where one move stops
        // is not fired again by the next.
        if (from < item.at && item.at <= to) Fire(item.callback);
        continue;
      }
      if (item.dropped || to < item.at) continue;
      TweenCore& child = *item.tween;
      const double local = std::min(to - item.at, item.length);
      // A child of no length has the same elapsed time before and after it plays, so its ended
      // flag decides.
      const bool unchanged = child.HasRendered() && child.ElapsedSeconds() == local &&
                             (child.LoopDuration() > 0 || child.state().ended);
      if (unchanged) continue;
      // A child starts up only once the playhead reaches it, after the earlier items have been
      // handled.
      if (!child.TargetsAlive() || !child.StartUp()) {
        Drop(item);
        continue;
      }
      child.GotoElapsed(local);
    }
    return;
  }
  // Rewinds in reverse order, so where children share a target the earliest one writes last.
  // Callbacks do not fire, and children that never started are skipped.
  for (std::size_t i = _items.size(); i-- > 0;) {
    if (!IsActive()) return;
    Item& item = _items[i];
    if (!item.tween || item.dropped || !item.tween->IsStartedUp()) continue;
    TweenCore& child = *item.tween;
    const double raw = to - item.at;
    const double local = std::clamp(raw, 0.0, item.length);
    // Clamping gives 0 both at the child's start and ahead of it; this flag keeps the two apart.
    const bool before = raw < 0;
    const bool unchanged = child.HasRendered() && child.ElapsedSeconds() == local &&
                           (child.LoopDuration() > 0 || child.state().ended == !before);
    if (unchanged) continue;
    if (!child.TargetsAlive()) {
      Drop(item);
      continue;
    }
    child.GotoElapsed(local, before);
  }
}

void SequenceCore::Drop(Item& item) {
  item.dropped = true;
  if (item.tween) item.tween->KillInternal();
  // With nothing left to animate and nobody waiting for it, the sequence dies with its targets.
  const bool anythingLeft = std::any_of(_items.begin(), _items.end(), [](const Item& i) {
    return i.tween ? !i.dropped : static_cast<bool>(i.callback);
  });
  // Remaining intervals do not keep the sequence alive, but a callback item or a callback on the
  // sequence itself does.
  if (!anythingLeft && !HasCallbacks()) KillInternal();
}

// Children end with their sequence.
void SequenceCore::OnKilled() {
  for (Item& item : _items) {
    if (item.tween) item.tween->KillInternal();
  }
}

}  // namespace orvane::platform
