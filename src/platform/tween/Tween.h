#pragma once

#include <functional>
#include <memory>

#include "platform/core/ObjectRef.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace orvane::platform {

class Component;
class GameObject;
class Transform;
class TweenCore;

// Handle to a running tween. Cheap to copy and safe to keep after the tween has ended or been
// killed: every call on a dead handle is ignored and the queries report "not active".
// Settings return the handle for chaining:
//   tweens.To(get, set, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<TweenCore> core) : _core(std::move(core)) {}

  // Alive: not completed (completion auto-kills) and not killed.
  bool IsActive() const;
  // Alive and not paused (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  // Time played, delay excluded; with includeLoops false, within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all of them (infinity for endless loops); 0 for a dead handle.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  // Stops the tween where it is and fires OnKill. With complete, it first jumps to its final
  // state (the end of its last loop) and fires OnComplete; endless tweens just stop.
  void Kill(bool complete = false);
  Tween& Pause();
  Tween& Play();

  Tween& SetEase(Ease ease, float overshoot = DefaultOvershoot);
  // Waited once before the first loop, in tween time. Only before the tween starts.
  Tween& SetDelay(float seconds);
  // -1 loops forever. Yoyo counts each direction as one loop.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs on unscaled time (ignores the game's time scale).
  Tween& SetUpdate(bool independentOfTimeScale);
  Tween& SetTimeScale(float scale);
  // The end value is an amount added to the start value (read at start-up).
  Tween& SetRelative(bool relative = true);

  // What the tween animates: kill-by-target finds it, and it is killed silently (no
  // OnComplete) at its first tick after that object is destroyed.
  Tween& SetTarget(const Component& target);
  Tween& SetTarget(const Transform& target);
  Tween& SetTarget(const GameObject& target);
  // Dies with the object, without making it the target.
  Tween& LinkTo(const GameObject& object);
  Tween& LinkTo(const Component& component);
  template <class T>
  Tween& SetLink(const ObjectRef<T>& ref) {
    SetLinkToken(ref.Token());
    return *this;
  }

  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  explicit operator bool() const { return IsActive(); }
  std::shared_ptr<TweenCore> core() const { return _core.lock(); }

 private:
  void SetLinkToken(std::weak_ptr<LifeToken> token);

  std::weak_ptr<TweenCore> _core;
};

}  // namespace orvane::platform
