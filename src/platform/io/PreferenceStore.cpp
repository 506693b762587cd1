#include "platform/io/PreferenceStore.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/SqlitePreferenceBackend.h"

namespace orvane::platform {

PreferenceStore PreferenceStore::Open(const std::filesystem::path& file) {
  auto opened = SqlitePreferenceBackend::Open(file);
  if (!opened.ok()) {
    Log::Global().Error("PreferenceStore: cannot open " + file.string() + " (" + opened.error +
                        "); preferences are kept in memory only");
    return InMemory();
  }
  return PreferenceStore(std::move(opened.value));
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

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  _dirty.emplace(key);
}

bool PreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  _dirty.emplace(key);
}

void PreferenceStore::DeleteAll() {
  _values.clear();
  _dirty.clear();
  _clearAll = true;
}

bool PreferenceStore::Save() {
  if (!HasUnsavedChanges()) return true;
  if (!_backend) return false;
  PreferenceChanges changes;
  changes.ClearAll = _clearAll;
  changes.Entries.reserve(_dirty.size());
  for (const std::string& key : _dirty) {
    auto it = _values.find(key);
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
