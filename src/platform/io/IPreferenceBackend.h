#pragma once

#include "platform/io/IoResult.h"
#include "platform/io/PreferenceChanges.h"
#include "platform/io/PreferenceValue.h"

namespace orvane::platform {

// Where a PreferenceStore keeps its saved entries.
class IPreferenceBackend {
 public:
  virtual ~IPreferenceBackend() = default;

  virtual IoResult<PreferenceMap> LoadAll() = 0;
  // Atomic: after a failure (or a crash part-way) the stored entries are those of before.
  virtual IoStatus Commit(const PreferenceChanges& changes) = 0;
  // False for backends whose entries end with the process.
  virtual bool IsPersistent() const = 0;
};

}  // namespace orvane::platform
