#pragma once

#include "platform/io/IPreferenceBackend.h"

namespace orvane::platform {

// Saved entries kept in memory. Two stores opened on one instance behave like two runs of the
// game on the same file, which lets tests see exactly what a Save committed.
class MemoryPreferenceBackend : public IPreferenceBackend {
 public:
  IoResult<PreferenceMap> LoadAll() override;
  IoStatus Commit(const PreferenceChanges& changes) override;
  bool IsPersistent() const override { return false; }

  const PreferenceMap& Stored() const { return _stored; }

 private:
  PreferenceMap _stored;
};

}  // namespace orvane::platform
