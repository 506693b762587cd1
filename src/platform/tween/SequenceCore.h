#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace orvane::platform {

// A timeline of nested tweens and callbacks played as one tween. Children start up when the
// playhead first reaches them, so a later child reads its start value after the earlier ones
// have run. The timeline is fixed at the first tick.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore();

  // Building; each returns false (and logs) when refused.
  bool Insert(double at, const std::shared_ptr<TweenCore>& child);
  bool Append(const std::shared_ptr<TweenCore>& child);
  bool Join(const std::shared_ptr<TweenCore>& child);
  bool Prepend(const std::shared_ptr<TweenCore>& child);
  bool AppendInterval(double seconds);
  bool PrependInterval(double seconds);
  bool InsertCallback(double at, std::function<void()> callback);
  bool AppendCallback(std::function<void()> callback);
  bool PrependCallback(std::function<void()> callback);

  bool locked() const { return _locked; }
  std::size_t childCount() const;
  void Lock() override;

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;   // null for a callback
    std::function<void()> callback;
    double length = 0;                  // the child's full length
    std::size_t order = 0;              // insertion order, breaks ties at equal times
    bool dropped = false;               // its target died; skipped from then on
  };

  bool CanBuild(const char* what) const;
  bool CanAdopt(const std::shared_ptr<TweenCore>& child) const;
  void AddChild(double at, const std::shared_ptr<TweenCore>& child);
  void Shift(double seconds);

  bool OnStartUp() override;
  void Render(const LoopState& previous, const LoopState& next, bool firstRender) override;
  void OnKilled() override;

  // Playhead on the timeline for a loop state: mirrored on yoyo back legs, then eased.
  double Playhead(const LoopState& state) const;
  // Moves the playhead: forward fires the callbacks crossed (from < at <= to) and starts up
  // the children reached; backward only rewinds children, latest first.
  void Move(double from, double to);
  void Drop(Item& item);

  std::vector<Item> _items;
  double _lastInsertAt = 0;
  std::size_t _nextOrder = 0;
  bool _locked = false;
};

}  // namespace orvane::platform
