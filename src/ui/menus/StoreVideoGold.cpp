/*
 * Keeps a day stamp, a counter and the time of the last video, and works out from them how many
 * videos are left and how long to wait. Nothing resets the counter at midnight: a stamp other than
 * today's simply reads as zero, and the next recorded video restarts the count at one.
 */
#include "ui/menus/StoreVideoGold.h"

#include <algorithm>
#include <ctime>
#include <sstream>

#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"

namespace orvane {

StoreVideoGold::Rules StoreVideoGold::ReadRules(const platform::Settings* settings) {
  Rules rules;
  if (settings == nullptr) return rules;
  const int amount = settings->GetInt(AmountSetting, DefaultAmount);
  const int limit = settings->GetInt(DailyLimitSetting, DefaultDailyLimit);
  const int cooldown = settings->GetInt(CooldownSetting, DefaultCooldownSeconds);
  // Each value is tested alone, so one bad setting leaves the others in force. A cooldown of 0 is
  // accepted and means no wait.
  if (amount >= 1) rules.amount = amount;
  if (limit >= 1) rules.dailyLimit = limit;
  if (cooldown >= 0) rules.cooldownSeconds = cooldown;
  return rules;
}

int StoreVideoGold::DayOf(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 9 give 20240309.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void StoreVideoGold::Load(const platform::PreferenceStore& prefs) {
  // A failed Parse leaves the fields as they were, so they are cleared here.
  if (!Parse(prefs.GetString(PreferenceKey))) {
    _day = 0;
    _count = 0;
    _last = 0;
    _hasLast = false;
  }
}

void StoreVideoGold::Store(platform::PreferenceStore& prefs) const { prefs.SetString(PreferenceKey, Text()); }

int StoreVideoGold::WatchedToday(std::int64_t now) const { return _day == DayOf(now) ? _count : 0; }

// A limit lowered after the videos were watched gives 0, not a negative number: limit 3 with 5
// watched.
int StoreVideoGold::LeftToday(std::int64_t now) const { return std::max(0, _rules.dailyLimit - WatchedToday(now)); }

int StoreVideoGold::SecondsUntilNext(std::int64_t now) const {
  if (!_hasLast) return 0;
  // A clock set back never makes the wait longer than one whole cooldown.
  const std::int64_t wait = _last + _rules.cooldownSeconds - now;
  // With the last video at 1000 and a cooldown of 300, the wait is 180 at 1120 and 0 from 1300 on;
  // at 400 the raw 900 is cut to 300.
  return static_cast<int>(std::clamp<std::int64_t>(wait, 0, _rules.cooldownSeconds));
}

void StoreVideoGold::RecordWatched(std::int64_t now) {
  const int today = DayOf(now);
  _count = _day == today ? _count + 1 : 1;
  _day = today;
  _last = now;
  _hasLast = true;
}

std::string StoreVideoGold::Text() const {
  if (!_hasLast) return {};
  return std::to_string(_day) + " " + std::to_string(_count) + " " + std::to_string(_last);
}

bool StoreVideoGold::Parse(std::string_view text) {
  std::istringstream in{std::string(text)};
  int day = 0;
  int count = 0;
  long long last = 0;
  std::string rest;
  // Anything after the third number also rejects the text. The fields are written only after all
  // checks pass.
  if (!(in >> day >> count >> last) || (in >> rest) || day < 0 || count < 0) return false;
  _day = day;
  _count = count;
  _last = last;
  _hasLast = true;
  return true;
}

}  // namespace orvane
