/*
 * Keeps the running tweens in one list of shared pointers and drives them. The factory methods
 * build a core and pass it to Add, which stores it and returns a weak handle. Within this code
 * only the sweep at the end of Tick erases entries; a kill leaves its entry in the list as
 * inactive. Queries and kill loops therefore test each entry for being active and not nested
 * instead of trusting the list's size.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Rotation.h"
#include "platform/tween/PathTweener.h"
#include "platform/tween/RotationTweener.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenCore.h"

namespace orvane::platform {

TweenManager::TweenManager(Runtime& runtime) : _runtime(&runtime) {}

// Whatever is still running is dropped without callbacks: the objects they would touch are
// being torn down too.
TweenManager::~TweenManager() = default;

// A null core gives an empty handle. The list holds the strong reference, so keeping the returned
// handle does not keep the tween alive.
Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
  if (!core) return Tween();
  core->BindLog(&_runtime->log());
  // Taken before the move below, which leaves `core` empty.
  std::weak_ptr<TweenCore> handle = core;
  _tweens.push_back(std::move(core));
  return Tween(handle);
}

Tween TweenManager::ToRotation(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                               const Vector3& endEuler, float duration, RotateMode mode) {
  return Add(std::make_shared<RotationTweener>(std::move(getter), std::move(setter), endEuler, duration, mode));
}

Tween TweenManager::Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                          float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  // Written as a negation so that a NaN duration is refused too.
  if (!(duration > 0)) return Tween();
  RandomGenerator& random = _runtime->random();
  // vibrato 10 over 0.5 s gives 5 segments; over 0.05 s it truncates to 0 and is raised to 2, one
  // swing out and one back.
  const int truncated = Mathf::TruncToInt(static_cast<float>(vibrato) * duration);
  const int segments = std::max(2, truncated == Mathf::InvalidInt ? 2 : truncated);

  // With fade-out the segments lengthen as the shake dies down.
  std::vector<float> lengths(static_cast<std::size_t>(segments));
  float sum = 0;
  for (int i = 0; i < segments; ++i) {
    lengths[i] = fadeOut ? static_cast<float>(i + 1) : 1.0f;
    sum += lengths[i];
  }
  // Scales the weights to add up to duration: with fade-out, 4 segments over 1 s weigh 1, 2, 3, 4
  // (sum 10) and last 0.1, 0.2, 0.3 and 0.4 s.
  for (float& length : lengths) length = duration * (length / sum);

  std::vector<Vector3> offsets(static_cast<std::size_t>(segments), Vector3(0.0f));
  float magnitude = strength;
  // With strength 1 and 5 segments the decay is 0.2, so the four swings have magnitudes 1, 0.8,
  // 0.6 and 0.4.
  const float decay = magnitude / static_cast<float>(segments);
  // The generator is shared with the runtime, so adding, dropping or reordering draws changes the
  // numbers later callers get. For 5 segments: 1 here, 1 in the first pass, 2 in each of the next
  // three, 8 in all.
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 0; i < segments - 1; ++i) {
    // Roughly the opposite way each time, twisted about Y by up to `randomness`.
    if (i > 0) angle = angle - 180.0f + random.Range(-randomness, randomness);
    const Quaternion twist = Rotation::Euler(0.0f, random.Range(-randomness, randomness), 0.0f);
    const float radians = angle * Mathf::DEG2RAD;
    offsets[i] = twist * Vector3(magnitude * std::cos(radians), magnitude * std::sin(radians), 0.0f);
    if (fadeOut) magnitude -= decay;
  }
  // The last point is the start itself.
  auto core = std::make_shared<PathTweener>(std::move(getter), std::move(setter), std::move(offsets), std::move(lengths));
  core->SetEase(Ease::Linear, DefaultOvershoot);
  return Add(std::move(core));
}

Sequence TweenManager::CreateSequence() {
  auto core = std::make_shared<SequenceCore>();
  // Passed as a copy, since the core is still needed to build the Sequence.
  Add(core);
  return Sequence(core);
}

int TweenManager::KillTweensOf(const Component& target, bool complete) {
  return KillMatching(TweenTarget::Of(target), complete);
}

int TweenManager::KillTweensOf(const Transform& target, bool complete) {
  return KillMatching(TweenTarget::Of(target), complete);
}

int TweenManager::KillTweensOf(const GameObject& target, bool complete) {
  return KillMatching(TweenTarget::Of(target), complete);
}

bool TweenManager::IsTweening(const Component& target) const { return AnyMatching(TweenTarget::Of(target)); }

bool TweenManager::IsTweening(const Transform& target) const { return AnyMatching(TweenTarget::Of(target)); }

bool TweenManager::IsTweening(const GameObject& target) const { return AnyMatching(TweenTarget::Of(target)); }

int TweenManager::KillMatching(const TweenTarget& target, bool complete) {
  // Callbacks may add tweens while we go: only those present now are considered.
  const std::size_t count = _tweens.size();
  int killed = 0;
  // The second bound covers a list that shrinks during the loop, as when a callback runs Tick and
  // its sweep.
  for (std::size_t i = 0; i < count && i < _tweens.size(); ++i) {
    // A copy, not a reference: a callback that adds a tween may reallocate the vector, and the
    // core must outlive its own Kill.
    std::shared_ptr<TweenCore> t = _tweens[i];
    if (!t->IsActive() || t->IsNested() || !t->target().Matches(target)) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

// Matches also requires a living owner, so a destroyed target is never reported as tweening.
bool TweenManager::AnyMatching(const TweenTarget& target) const {
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const std::shared_ptr<TweenCore>& t) {
    return t->IsActive() && !t->IsNested() && t->target().Matches(target);
  });
}

// The same guarded walk as KillMatching, without the target test.
int TweenManager::KillAll(bool complete) {
  const std::size_t count = _tweens.size();
  int killed = 0;
  for (std::size_t i = 0; i < count && i < _tweens.size(); ++i) {
    std::shared_ptr<TweenCore> t = _tweens[i];
    if (!t->IsActive() || t->IsNested()) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](const std::shared_ptr<TweenCore>& t) {
    return t->IsActive() && !t->IsNested();
  }));
}

void TweenManager::Tick() {
  // A Tick called from a callback would advance tweens twice and erase entries under the indices
  // of the outer loop.
  if (_ticking) return;
  _ticking = true;
  const Time& time = _runtime->time();
  // The manager's scale applies to both deltas, and the tween's own scale is multiplied in below:
  // 0.02 s at manager scale 0.5 and tween scale 2 advances by 0.02 s.
  const double scaled = static_cast<double>(time.deltaTime()) * _timeScale;
  const double unscaled = static_cast<double>(time.unscaledDeltaTime()) * _timeScale;
  // Tweens created by callbacks during this tick are appended and wait for the next one.
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> t = _tweens[i];
    if (!t->IsActive() || t->IsNested()) continue;
    // Tested before IsPlaying, so a paused tween whose target is gone is dropped as well.
    if (!t->TargetsAlive()) {
      t->KillInternal();
      continue;
    }
    if (!t->IsPlaying()) continue;
    t->Advance((t->IsIndependentOfTimeScale() ? unscaled : scaled) * t->timeScale());
  }
  // Nested tweens leave the list here too, which ends the manager's share in owning them.
  std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t->IsActive() || t->IsNested(); });
  _ticking = false;
}

}  // namespace orvane::platform
