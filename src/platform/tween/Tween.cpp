/*
 * Forwards each call on a handle to its TweenCore, which the handle refers to only weakly. Locking
 * the pointer yields a shared owner for the length of the call, so the core can't be freed
 * halfway, even when a callback makes its owner let go. If the lock fails, settings do nothing,
 * queries return false or zero, and chaining still works.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenCore.h"

namespace orvane::platform {

// Both tests are needed: a killed core can still be held by someone else, so a successful lock
// alone doesn't mean the tween is active.
bool Tween::IsActive() const {
  auto c = _core.lock();
  return c && c->IsActive();
}

bool Tween::IsPlaying() const {
  auto c = _core.lock();
  return c && c->IsPlaying();
}

// A killed core that still exists reports the time at which it stopped; zero comes back only once
// it is gone.
float Tween::Elapsed(bool includeLoops) const {
  auto c = _core.lock();
  return c ? c->Elapsed(includeLoops) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
  auto c = _core.lock();
  return c ? c->Duration(includeLoops) : 0.0f;
}

int Tween::CompletedLoops() const {
  auto c = _core.lock();
  return c ? c->CompletedLoops() : 0;
}

void Tween::Kill(bool complete) {
  if (auto c = _core.lock()) c->Kill(complete);
}

Tween& Tween::Pause() {
  if (auto c = _core.lock()) c->Pause();
  return *this;
}

Tween& Tween::Play() {
  if (auto c = _core.lock()) c->Play();
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (auto c = _core.lock()) c->SetEase(ease, overshoot);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto c = _core.lock()) c->SetDelay(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto c = _core.lock()) c->SetLoops(loops, type);
  return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (auto c = _core.lock()) c->SetUpdate(independentOfTimeScale);
  return *this;
}

Tween& Tween::SetTimeScale(float scale) {
  if (auto c = _core.lock()) c->SetTimeScale(scale);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto c = _core.lock()) c->SetRelative(relative);
  return *this;
}

Tween& Tween::SetTarget(const Component& target) {
  if (auto c = _core.lock()) c->SetTarget(TweenTarget::Of(target));
  return *this;
}

Tween& Tween::SetTarget(const Transform& target) {
  if (auto c = _core.lock()) c->SetTarget(TweenTarget::Of(target));
  return *this;
}

Tween& Tween::SetTarget(const GameObject& target) {
  if (auto c = _core.lock()) c->SetTarget(TweenTarget::Of(target));
  return *this;
}

// The core has one link slot, separate from the target, so a second link replaces the first while
// the target stays. The tween counts as alive only while both live.
Tween& Tween::LinkTo(const GameObject& object) {
  SetLinkToken(object.lifeToken());
  return *this;
}

Tween& Tween::LinkTo(const Component& component) {
  SetLinkToken(component.lifeToken());
  return *this;
}

// Passing an expired token still marks the tween as linked, and TargetsAlive then treats it as
// dead.
void Tween::SetLinkToken(std::weak_ptr<LifeToken> token) {
  if (auto c = _core.lock()) c->SetLink(std::move(token));
}

// Each event holds one callback, so setting it again replaces the earlier one. On a dead handle
// the callback is dropped without being called.
Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto c = _core.lock()) c->OnStart(std::move(callback));
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto c = _core.lock()) c->OnUpdate(std::move(callback));
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto c = _core.lock()) c->OnStepComplete(std::move(callback));
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto c = _core.lock()) c->OnComplete(std::move(callback));
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto c = _core.lock()) c->OnKill(std::move(callback));
  return *this;
}

}  // namespace orvane::platform
