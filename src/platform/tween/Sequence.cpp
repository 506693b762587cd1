/*
 * Forwards calls on a sequence handle to the SequenceCore behind it, or to the Tween base for the
 * general settings. Build calls fetch the core through sequence() each time and do nothing when
 * there is none. They return the handle either way, so a chain carries on even after the core has
 * refused an entry.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequenceCore.h"

namespace orvane::platform {

Sequence::Sequence(const std::shared_ptr<SequenceCore>& core) : Tween(std::weak_ptr<TweenCore>(core)) {}

// The cast is unchecked, so isSequence() must be tested first. The shared pointer returned keeps
// the core alive while the caller uses it.
std::shared_ptr<SequenceCore> Sequence::sequence() const {
  auto c = core();
  if (!c || !c->isSequence()) return nullptr;
  return std::static_pointer_cast<SequenceCore>(c);
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto s = sequence()) s->Append(tween.core());
  return *this;
}

// With no delays, appending A (1 s) and B (2 s) and then joining C puts both B and C at 1 s.
Sequence& Sequence::Join(const Tween& tween) {
  if (auto s = sequence()) s->Join(tween.core());
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto s = sequence()) s->Insert(atSeconds, tween.core());
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (auto s = sequence()) s->Prepend(tween.core());
  return *this;
}

// Moves only the end of the timeline: a Join after it still lines up with the last tween added,
// not with the end of the gap.
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = sequence()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto s = sequence()) s->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto s = sequence()) s->AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto s = sequence()) s->InsertCallback(atSeconds, std::move(callback));
  return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
  if (auto s = sequence()) s->PrependCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::Pause() {
  // The qualifier is needed here and in the forwarders below; a plain Pause() would call this
  // function again without end.
  Tween::Pause();
  return *this;
}

Sequence& Sequence::Play() {
  Tween::Play();
  return *this;
}

Sequence& Sequence::SetEase(Ease ease, float overshoot) {
  Tween::SetEase(ease, overshoot);
  return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
  Tween::SetLoops(loops, type);
  return *this;
}

Sequence& Sequence::SetUpdate(bool independentOfTimeScale) {
  Tween::SetUpdate(independentOfTimeScale);
  return *this;
}

Sequence& Sequence::SetTimeScale(float scale) {
  Tween::SetTimeScale(scale);
  return *this;
}

// A SetTarget declared in this class hides all the base's overloads, so each target type needs its
// own forwarder; the same holds for LinkTo.
Sequence& Sequence::SetTarget(const Component& target) {
  Tween::SetTarget(target);
  return *this;
}

Sequence& Sequence::SetTarget(const Transform& target) {
  Tween::SetTarget(target);
  return *this;
}

Sequence& Sequence::SetTarget(const GameObject& target) {
  Tween::SetTarget(target);
  return *this;
}

Sequence& Sequence::LinkTo(const GameObject& object) {
  Tween::LinkTo(object);
  return *this;
}

Sequence& Sequence::LinkTo(const Component& component) {
  Tween::LinkTo(component);
  return *this;
}

Sequence& Sequence::OnStart(std::function<void()> callback) {
  Tween::OnStart(std::move(callback));
  return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
  Tween::OnUpdate(std::move(callback));
  return *this;
}

Sequence& Sequence::OnStepComplete(std::function<void()> callback) {
  Tween::OnStepComplete(std::move(callback));
  return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
  Tween::OnComplete(std::move(callback));
  return *this;
}

Sequence& Sequence::OnKill(std::function<void()> callback) {
  Tween::OnKill(std::move(callback));
  return *this;
}

}  // namespace orvane::platform
