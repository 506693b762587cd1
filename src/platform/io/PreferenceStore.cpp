/*
 * Serves preferences from an in-memory map and sends changes to a backend in batches. Open tries
 * the SQLite file, then a fresh file with the old one moved aside, then memory. The constructor
 * copies the backend's entries into _values, and reads never touch the backend after that. Setters
 * and deletes change _values and note the key in _dirty, or raise _clearAll; Save turns those
 * marks into one PreferenceChanges and clears them only when the commit succeeds.
 */
#include "platform/io/PreferenceStore.h"

#include <string>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/SqlitePreferenceBackend.h"

namespace orvane::platform {

namespace {

// The backend when the file opens and its entries read back, else null with the reason.
std::shared_ptr<IPreferenceBackend> OpenReadable(const std::filesystem::path& file, std::string& why) {
  auto opened = SqlitePreferenceBackend::Open(file);
  if (!opened.ok()) {
    why = opened.error;
    return nullptr;
  }
  // Opening does not read the saved rows, so they are loaded once as a trial. The result is
  // dropped, and the constructor loads them again.
  auto loaded = opened.value->LoadAll();
  if (!loaded.ok()) {
    why = loaded.error;
    // Returning releases the only reference, which closes the database before Open renames its
    // file.
    return nullptr;
  }
  return std::move(opened.value);
}

// "prefs.sqlite.unreadable", or with ".2", ".3"... so an earlier one is never replaced.
std::filesystem::path AsidePath(const std::filesystem::path& file) {
  const std::string base = file.string() + ".unreadable";
  std::filesystem::path aside = base;
  std::error_code ec;
  // A leftover log counts as taken too, since SQLite would pair it by name with the file moved
  // there. If "prefs.sqlite.unreadable" and its ".2" both exist, n reaches 3 and ".3" is used.
  for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::exists(aside.string() + "-wal", ec); ++n) {
    aside = base + "." + std::to_string(n);
  }
  return aside;
}

}  // namespace

PreferenceStore PreferenceStore::Open(const std::filesystem::path& file) {
  std::string why;
  if (auto backend = OpenReadable(file, why)) return PreferenceStore(std::move(backend));

  // Playing on from memory would silently drop the session's progress at quit. The unreadable
  // file is kept beside a fresh one, so nothing in it is lost.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    const std::filesystem::path aside = AsidePath(file);
    std::filesystem::rename(file, aside, ec);
    if (!ec) {
      // SQLite finds these files by the database name plus the suffix. "prefs.sqlite-wal" becomes
      // "prefs.sqlite.unreadable-wal", so commits that are still only in the log stay with their
      // database and do not sit beside the fresh one.
      for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        const std::filesystem::path sibling = file.string() + suffix;
        if (std::filesystem::exists(sibling, ignored)) std::filesystem::rename(sibling, aside.string() + suffix, ignored);
      }
      std::string again;
      if (auto fresh = OpenReadable(file, again)) {
        Log::Global().Error("PreferenceStore: cannot read " + file.string() + " (" + why + "); kept it as " +
                            aside.filename().string() + " and started a fresh store");
        return PreferenceStore(std::move(fresh));
      }
      why += "; a fresh store failed too: " + again;
    } else {
      why += "; cannot move it aside: " + ec.message();
    }
  }
  Log::Global().Error("PreferenceStore: cannot open " + file.string() + " (" + why +
                      "); preferences are kept in memory only");
  return InMemory();
}

PreferenceStore PreferenceStore::OpenInDataDir(const std::filesystem::path& dataDir) { return Open(dataDir / FileName); }

PreferenceStore PreferenceStore::InMemory() { return PreferenceStore(std::make_shared<MemoryPreferenceBackend>()); }

PreferenceStore::PreferenceStore(std::shared_ptr<IPreferenceBackend> backend) : _backend(std::move(backend)) {
  if (!_backend) _backend = std::make_shared<MemoryPreferenceBackend>();
  auto loaded = _backend->LoadAll();
  if (loaded.ok()) {
    _values = std::move(loaded.value);
    return;
  }
  Log::Global().Error("PreferenceStore: cannot read the saved preferences (" + loaded.error +
                      "); preferences are kept in memory only");
  // Writing to a store we could not read might overwrite what is still there.
  _backend = std::make_shared<MemoryPreferenceBackend>();
}

template <class T>
const T* PreferenceStore::Find(std::string_view key) const {
  // _values compares transparently, so the string_view needs no temporary string. get_if gives
  // null for another type: GetFloat on a key holding the int 3 returns the default, not 3.0.
  auto it = _values.find(key);
  return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* value = Find<std::int32_t>(key);
  return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto* value = Find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* value = Find<std::string>(key);
  return value != nullptr ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Records are saved on every change: overwrite in place and keep the string's buffer.
  auto it = _values.find(key);
  if (it != _values.end()) {
    // A key holding a number has no string to reuse and falls through to Set.
    if (auto* text = std::get_if<std::string>(&it->second)) {
      text->assign(value);
      MarkDirty(key);
      return;
    }
  }
  Set(key, std::string(value));
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  MarkDirty(key);
}

void PreferenceStore::MarkDirty(std::string_view key) {
  // emplace would build a node (and a key string) just to find it is there already.
  if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

bool PreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  // A missing key adds no mark, so deleting it alone gives Save nothing to write.
  if (it == _values.end()) return;
  _values.erase(it);
  // The key is now gone from _values but listed in _dirty, which Save reads as a delete.
  _dirty.emplace(key);
}

void PreferenceStore::DeleteAll() {
  _values.clear();
  // The clear covers all earlier marks. SetInt("b", 2) after this marks b again, and Save then
  // sends ClearAll with b as its one entry.
  _dirty.clear();
  _clearAll = true;
}

bool PreferenceStore::Save() {
  if (!HasUnsavedChanges()) return true;
  // Only a moved-from store has no backend, as the constructor fills in a missing one.
  if (!_backend) return false;
  PreferenceChanges changes;
  changes.ClearAll = _clearAll;
  changes.Entries.reserve(_dirty.size());
  for (const std::string& key : _dirty) {
    auto it = _values.find(key);
    // Only the latest state counts: setting a key to 1 and then to 2 sends one entry with 2.
    changes.Entries.emplace_back(key, it == _values.end() ? std::nullopt : std::optional<PreferenceValue>(it->second));
  }
  IoStatus status = _backend->Commit(changes);
  if (!status.ok()) {
    Log::Global().Error("PreferenceStore: save failed (" + status.error + "); changes kept in memory");
    return false;
  }
  _dirty.clear();
  _clearAll = false;
  return true;
}

bool PreferenceStore::IsPersistent() const { return _backend && _backend->IsPersistent(); }

}  // namespace orvane::platform
