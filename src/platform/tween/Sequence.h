#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Tween.h"

namespace orvane::platform {

class SequenceCore;

// Handle to a sequence: a timeline of tweens and callbacks that plays as one tween. Build it
// completely before its first tick; the tweens added belong to it from then on (their own
// handles can still be queried but no longer controlled). Default ease Linear.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(const std::shared_ptr<SequenceCore>& core);

  // At the current end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the insertion time of the previously added tween.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  // At the start; everything already inside moves later by the tween's length.
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  // Zero-length entries fired when the playhead reaches or passes them going forward.
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
  Sequence& PrependCallback(std::function<void()> callback);

  // The Tween settings, returning the sequence for chaining.
  Sequence& Pause();
  Sequence& Play();
  Sequence& SetEase(Ease ease, float overshoot = DefaultOvershoot);
  Sequence& SetDelay(float seconds);
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& SetUpdate(bool independentOfTimeScale);
  Sequence& SetTimeScale(float scale);
  Sequence& SetTarget(const Component& target);
  Sequence& SetTarget(const Transform& target);
  Sequence& SetTarget(const GameObject& target);
  Sequence& LinkTo(const GameObject& object);
  Sequence& LinkTo(const Component& component);
  Sequence& OnStart(std::function<void()> callback);
  Sequence& OnUpdate(std::function<void()> callback);
  Sequence& OnStepComplete(std::function<void()> callback);
  Sequence& OnComplete(std::function<void()> callback);
  Sequence& OnKill(std::function<void()> callback);

 private:
  std::shared_ptr<SequenceCore> sequence() const;
};

}  // namespace orvane::platform
