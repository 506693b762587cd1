#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/device/IRemoteSettings.h"

namespace orvane::fakes {

// Values set by the test; nothing arrives on its own. Deliver replaces the values and raises
// OnUpdated, as a real fetch would.
class FakeRemoteSettings : public platform::IRemoteSettings {
 public:
  void Start() override { ++_startCount; }
  void Refresh() override { ++_refreshCount; }
  int GetInt(std::string_view key, int defaultValue) const override {
    auto it = _values.find(key);
    return it != _values.end() ? it->second : defaultValue;
  }
  bool HasKey(std::string_view key) const override { return _values.find(key) != _values.end(); }
  platform::Event<>& OnUpdated() override { return _onUpdated; }

  // Sets a value without notifying anyone.
  void Set(const std::string& key, int value) { _values[key] = value; }
  void Remove(const std::string& key) { _values.erase(key); }
  void RaiseUpdated() { _onUpdated.Raise(); }
  void Deliver(std::map<std::string, int, std::less<>> values) {
    _values = std::move(values);
    _onUpdated.Raise();
  }
  int StartCount() const { return _startCount; }
  int RefreshCount() const { return _refreshCount; }

 private:
  std::map<std::string, int, std::less<>> _values;
  platform::Event<> _onUpdated;
  int _startCount = 0;
  int _refreshCount = 0;
};

}  // namespace orvane::fakes
