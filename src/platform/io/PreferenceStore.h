#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/io/IPreferenceBackend.h"
#include "platform/io/PreferenceValue.h"

namespace orvane::platform {

// The game's key-value preference store: int, float and string entries by key. Reads and writes
// act on memory at once; nothing reaches storage until Save(), which commits every change since
// the last Save (deletes included) as one transaction. A crash therefore loses what was not saved
// but never leaves half a save behind. The app calls Save() on an orderly quit.
class PreferenceStore {
 public:
  static constexpr const char* FileName = "prefs.sqlite";

  // A SQLite file. One that cannot be opened or read is moved aside ("prefs.sqlite.unreadable",
  // kept, never deleted) and a fresh file started, with an error logged; only when that fails
  // too are the entries kept in memory.
  static PreferenceStore Open(const std::filesystem::path& file);
  // `dataDir` / "prefs.sqlite".
  static PreferenceStore OpenInDataDir(const std::filesystem::path& dataDir);
  // Nothing persists; for tests and as the fallback.
  static PreferenceStore InMemory();
  // Loads the backend's entries; a backend that cannot be read is replaced by memory.
  explicit PreferenceStore(std::shared_ptr<IPreferenceBackend> backend);

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  PreferenceStore(PreferenceStore&&) noexcept = default;
  PreferenceStore& operator=(PreferenceStore&&) noexcept = default;

  // The stored value, or `defaultValue` when the key is missing or holds another type.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // Replaces any previous value of the key, whatever its type.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits all unsaved changes; true once they are durable (or when there were none). On failure
  // the changes stay pending in memory and the next Save tries again.
  bool Save();

  bool HasUnsavedChanges() const { return _clearAll || !_dirty.empty(); }
  // False when entries end with the process (memory backend or fallback).
  bool IsPersistent() const;

 private:
  void Set(std::string_view key, PreferenceValue value);
  void MarkDirty(std::string_view key);
  template <class T>
  const T* Find(std::string_view key) const;

  std::shared_ptr<IPreferenceBackend> _backend;
  PreferenceMap _values;
  std::set<std::string, std::less<>> _dirty;
  bool _clearAll = false;
};

}  // namespace orvane::platform
