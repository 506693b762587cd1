/*
 * Holds preferences in a map; a commit builds the next map on the side and moves it in once it is
 * complete.
 */
#include "platform/io/MemoryPreferenceBackend.h"

namespace orvane::platform {

IoResult<PreferenceMap> MemoryPreferenceBackend::LoadAll() { return IoResult<PreferenceMap>::Success(_stored); }

IoStatus MemoryPreferenceBackend::Commit(const PreferenceChanges& changes) {
  // ClearAll starts from an empty map, so only Entries survive.
  PreferenceMap next = changes.ClearAll ? PreferenceMap{} : _stored;
  for (const auto& [key, value] : changes.Entries) {
    if (value) {
      next.insert_or_assign(key, *value);
    } else {
      next.erase(key);
    }
  }
  _stored = std::move(next);
  return IoStatus::Success();
}

}  // namespace orvane::platform
