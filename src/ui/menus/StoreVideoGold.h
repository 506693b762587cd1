#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

namespace platform {
class PreferenceStore;
class Settings;
}  // namespace platform

// The store's one offer: gold for watching a rewarded video, a few times a day with a wait
// between videos. The amount, the daily limit and the wait are settings; what was watched today
// is kept in a preference entry of its own ("StoreVideoGold": "<day> <count> <last>"), apart
// from the player record. Times are Unix seconds; a day is the player's local calendar day.
class StoreVideoGold {
 public:
  static constexpr const char* PreferenceKey = "StoreVideoGold";
  static constexpr const char* AmountSetting = "StoreVideoGold";
  static constexpr const char* DailyLimitSetting = "StoreVideoDailyLimit";
  static constexpr const char* CooldownSetting = "StoreVideoCooldownSeconds";
  static constexpr int DefaultAmount = 100;
  static constexpr int DefaultDailyLimit = 5;
  static constexpr int DefaultCooldownSeconds = 300;

  struct Rules {
    int amount = DefaultAmount;
    int dailyLimit = DefaultDailyLimit;
    int cooldownSeconds = DefaultCooldownSeconds;
  };
  // From the settings; values out of range (an amount or limit below 1, a negative wait) fall
  // back to the defaults.
  static Rules ReadRules(const platform::Settings* settings);

  // The local calendar day of a time, as yyyymmdd.
  static int DayOf(std::int64_t unixSeconds);

  StoreVideoGold() = default;
  explicit StoreVideoGold(Rules rules) : _rules(rules) {}

  const Rules& rules() const { return _rules; }
  // Reads the entry; a missing or unreadable one counts as nothing watched.
  void Load(const platform::PreferenceStore& prefs);
  // Writes the entry (the caller saves the store).
  void Store(platform::PreferenceStore& prefs) const;

  int WatchedToday(std::int64_t now) const;
  int LeftToday(std::int64_t now) const;
  // Seconds until the next video may be watched after the last one; 0 when it may now.
  int SecondsUntilNext(std::int64_t now) const;
  bool CanWatch(std::int64_t now) const { return LeftToday(now) > 0 && SecondsUntilNext(now) == 0; }
  // A video was watched to its end at `now`.
  void RecordWatched(std::int64_t now);

  // The entry's text, for tests and the store.
  std::string Text() const;
  bool Parse(std::string_view text);

 private:
  Rules _rules;
  int _day = 0;
  int _count = 0;
  std::int64_t _last = 0;
  bool _hasLast = false;
};

}  // namespace orvane
