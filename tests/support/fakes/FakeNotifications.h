/*
 * Keeps local notifications in memory so tests can see what was scheduled and cancelled. Schedule
 * and Cancel edit the pending list, looking entries up by id through Find, while two separate logs
 * keep the history of both calls. The registration flags hold the arguments of the latest
 * RegisterTypes call.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/device/INotifications.h"

namespace orvane::fakes {

// Pending notifications in memory with ids "n1", "n2", ...; every cancel request is recorded,
// including those for ids it does not know.
class FakeNotifications : public platform::INotifications {
 public:
  void RegisterTypes(bool alert, bool badge, bool sound) override {
    ++_registerCount;
    _alert = alert;
    _badge = badge;
    _sound = sound;
  }

  std::string Schedule(const platform::LocalNotification& notification) override {
    // A refused call leaves no trace: nothing pending, nothing in Scheduled, and no generated id
    // used up.
    if (_failSchedule) return {};
    platform::LocalNotification entry = notification;
    // The counter moves only for an empty id: scheduling "", "a", "" returns "n1", "a", "n2".
    if (entry.Id.empty()) entry.Id = "n" + std::to_string(++_nextId);
    // A known id is overwritten in place, so it keeps its position and the pending list holds one
    // entry per id.
    auto same = Find(entry.Id);
    if (same != _pending.end()) {
      *same = entry;
    } else {
      _pending.push_back(entry);
    }
    _scheduled.push_back(entry);
    return entry.Id;
  }

  bool Cancel(std::string_view id) override {
    _cancelled.emplace_back(id);
    auto it = Find(id);
    if (it == _pending.end()) return false;
    _pending.erase(it);
    return true;
  }

  // Returns a copy, so a caller can cancel entries while looping over the result.
  std::vector<platform::LocalNotification> List() const override { return _pending; }

  // Every Schedule call in order, replaced ones included.
  const std::vector<platform::LocalNotification>& Scheduled() const { return _scheduled; }
  const std::vector<std::string>& CancelledIds() const { return _cancelled; }
  int RegisterCount() const { return _registerCount; }
  bool RegisteredAlert() const { return _alert; }
  bool RegisteredBadge() const { return _badge; }
  bool RegisteredSound() const { return _sound; }
  // Makes Schedule refuse (return an empty id).
  void SetFailSchedule(bool fail) { _failSchedule = fail; }

 private:
  std::vector<platform::LocalNotification>::iterator Find(std::string_view id) {
    return std::find_if(_pending.begin(), _pending.end(), [&](const auto& n) { return n.Id == id; });
  }

  std::vector<platform::LocalNotification> _pending;
  // Cancel does not shorten this list; only _pending loses the entry.
  std::vector<platform::LocalNotification> _scheduled;
  std::vector<std::string> _cancelled;
  int _nextId = 0;
  int _registerCount = 0;
  bool _alert = false;
  bool _badge = false;
  bool _sound = false;
  bool _failSchedule = false;
};

}  // namespace orvane::fakes
