/*
 * Holds reminders in an in-memory list mirrored by one JSON file, and passes saved changes on to
 * an optional delivery. The constructor reads the file once; from then on memory is the source,
 * and the file is rewritten whole by Schedule and by a Cancel that finds its id. Both change the
 * list first, then save, and restore the list if saving fails, so a changed reminder reaches the
 * delivery only once it is on disk. The helper functions at the top convert single entries to and
 * from JSON.
 */
#include "platform/device/desktop/FileNotifications.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/device/desktop/AtomicFileWriter.h"
#include "platform/device/desktop/JsonLinesLog.h"
#include "platform/io/Json.h"

namespace orvane::platform::desktop {

namespace {

using Json = nlohmann::ordered_json;

// These words are part of the file format: RepeatFromName must recognise each one, or a saved
// repeat loads as None.
const char* RepeatName(NotificationRepeat repeat) {
  switch (repeat) {
    case NotificationRepeat::Daily: return "daily";
    case NotificationRepeat::Weekly: return "weekly";
    case NotificationRepeat::Monthly: return "monthly";
    case NotificationRepeat::None: break;
  }
  return "none";
}

NotificationRepeat RepeatFromName(const std::string& name) {
  if (name == "daily") return NotificationRepeat::Daily;
  if (name == "weekly") return NotificationRepeat::Weekly;
  if (name == "monthly") return NotificationRepeat::Monthly;
  return NotificationRepeat::None;
}

// Rounds down, not toward zero: 10.9 s gives 10 and -0.5 s gives -1.
std::int64_t ToUnixSeconds(std::chrono::system_clock::time_point time) {
  return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

Json ToJson(const LocalNotification& n) {
  Json entry = Json::object();
  entry["id"] = n.Id;
  entry["title"] = n.Title;
  entry["text"] = n.Text;
  entry["fireTime"] = ToUnixSeconds(n.FireTime);
  entry["repeat"] = RepeatName(n.Repeat);
  entry["soundName"] = n.SoundName;
  entry["actionLabel"] = n.ActionLabel;
  Json info = Json::object();
  for (const auto& [key, value] : n.UserInfo) info[key] = value;
  entry["userInfo"] = info;
  return entry;
}

// A missing key and a value of another type both give an empty string; calling get on a number
// without the type check would throw.
std::string StringMember(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An entry without a usable id or fire time cannot be cancelled or fired: skip it.
bool FromJson(const Json& entry, LocalNotification& n) {
  if (!entry.is_object()) return false;
  n.Id = StringMember(entry, "id");
  auto fire = entry.find("fireTime");
  // The fire time must be a JSON integer: 12.0 or a quoted 12 drops the whole entry, while missing
  // text members merely load as empty.
  if (n.Id.empty() || fire == entry.end() || !fire->is_number_integer()) return false;
  n.FireTime = std::chrono::system_clock::time_point(std::chrono::seconds(fire->get<std::int64_t>()));
  n.Title = StringMember(entry, "title");
  n.Text = StringMember(entry, "text");
  n.Repeat = RepeatFromName(StringMember(entry, "repeat"));
  n.SoundName = StringMember(entry, "soundName");
  n.ActionLabel = StringMember(entry, "actionLabel");
  auto info = entry.find("userInfo");
  if (info != entry.end() && info->is_object()) {
    for (const auto& [key, value] : info->items()) {
      // A value that is not a string is left out, but the reminder itself is kept.
      if (value.is_string()) n.UserInfo[key] = value.get<std::string>();
    }
  }
  return true;
}

}  // namespace

// Load runs in the body because it needs the path, the log and the list already constructed. It
// fills the list only and arms nothing.
FileNotifications::FileNotifications(const std::filesystem::path& dataDir, Log& log,
                                     std::unique_ptr<ReminderDelivery> delivery)
    : _file(dataDir / FileName), _log(log), _delivery(std::move(delivery)), _random(std::random_device{}()) {
  Load();
}

void FileNotifications::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(_file, ec)) return;
  std::ifstream in(_file, std::ios::binary);
  if (!in.is_open()) {
    _log.Warning("notifications: cannot open " + _file.string());
    return;
  }
  std::stringstream content;
  content << in.rdbuf();
  // Through the codec's parse: its depth and size limits keep a hostile file from crashing us.
  platform::JsonResult<Json> parsed = platform::Json::Parse(content.str());
  // A failed parse becomes a discarded value, so bad syntax and a wrong document shape go through
  // the same check below.
  Json document = parsed.ok() ? std::move(parsed.value) : Json(Json::value_t::discarded);
  auto list = document.is_object() ? document.find("notifications") : document.end();
  if (document.is_discarded() || !document.is_object() || list == document.end() || !list->is_array()) {
    // Keep the unreadable file aside instead of overwriting it on the next save.
    std::filesystem::path aside = _file;
    aside += ".bad";
    std::filesystem::rename(_file, aside, ec);
    _log.Warning("notifications: " + _file.string() + " is not readable, starting empty (kept as " +
                 aside.filename().string() + ")");
    return;
  }
  for (const auto& entry : *list) {
    LocalNotification n;
    if (FromJson(entry, n)) {
      // Ids stay unique in memory, which lets Schedule and Cancel stop at the first match. For ids
      // a, b, a the list ends as a, b, with a holding the content of the last entry.
      auto same = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.Id == n.Id; });
      if (same != _entries.end()) {
        *same = std::move(n);
      } else {
        _entries.push_back(std::move(n));
      }
    }
  }
}

// Writes the full list in its current order. On failure it logs and returns false without touching
// the list; undoing the change is up to the caller.
bool FileNotifications::Save() {
  Json list = Json::array();
  std::transform(_entries.begin(), _entries.end(), std::back_inserter(list), ToJson);
  Json document = Json::object();
  document["version"] = 1;
  document["notifications"] = list;
  std::string error;
  if (!AtomicFileWriter::Write(_file, JsonLinesLog::Dump(document) + "\n", error)) {
    _log.Error("notifications: " + error);
    return false;
  }
  return true;
}

// Zero-padded hex gives 16 characters, which fit the buffer with their terminator: 255 becomes
// 00000000000000ff. An id already in the list is drawn again, since reusing it would replace that
// reminder.
std::string FileNotifications::NewId() {
  for (;;) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<std::uint64_t>(_random()));
    std::string id = text;
    if (std::none_of(_entries.begin(), _entries.end(), [&](const auto& e) { return e.Id == id; })) return id;
  }
}

void FileNotifications::RegisterTypes(bool alert, bool badge, bool sound) {
  _log.Debug(std::string("notifications: registered types alert=") + (alert ? "1" : "0") +
             " badge=" + (badge ? "1" : "0") + " sound=" + (sound ? "1" : "0"));
}

std::string FileNotifications::Schedule(const LocalNotification& notification) {
  LocalNotification entry = notification;
  if (entry.Id.empty()) entry.Id = NewId();
  // Stored to the second; keep memory and file the same.
  entry.FireTime = std::chrono::system_clock::time_point(std::chrono::seconds(ToUnixSeconds(entry.FireTime)));

  // The whole list is copied because a failed save may have to undo either a replacement or an
  // append.
  std::vector<LocalNotification> previous = _entries;
  auto same = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.Id == entry.Id; });
  const bool replaces = same != _entries.end();
  if (replaces) {
    *same = entry;
  } else {
    _entries.push_back(entry);
  }
  if (!Save()) {
    _entries = std::move(previous);
    return {};
  }
  if (_delivery) {
    // The earlier reminder with this id may still be armed, so it is disarmed before the new one
    // takes over the id.
    if (replaces) _delivery->Disarm(entry.Id);
    _delivery->Arm(entry);
  }
  return entry.Id;
}

bool FileNotifications::Cancel(std::string_view id) {
  auto it = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.Id == id; });
  if (it == _entries.end()) {
    // The file may have lost it (deleted, unreadable) while the desktop still holds its timer.
    if (_delivery && !id.empty()) _delivery->Disarm(std::string(id));
    return false;
  }
  // Copied before the erase, which invalidates the iterator; the copy serves both the rollback and
  // the Disarm call.
  LocalNotification removed = *it;
  // erase returns the place after the gap, and Save does not alter the list, so the iterator stays
  // valid. Taking b out of a, b, c yields c's place, and inserting there restores the order.
  auto position = _entries.erase(it);
  if (!Save()) {
    _entries.insert(position, std::move(removed));
    return false;
  }
  if (_delivery) _delivery->Disarm(removed.Id);
  return true;
}

std::vector<LocalNotification> FileNotifications::List() const { return _entries; }

}  // namespace orvane::platform::desktop
