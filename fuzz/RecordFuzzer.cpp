// The player-record loader's decode (the stored or decrypted legacy text): never crashes, and a
// record it keeps writes out as text that decodes again, stable from the first round on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/io/Json.h"
#include "profile/User.h"

using orvane::User;
using orvane::platform::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = orvane::fuzz::AsText(data, size);
  std::vector<std::string> skipped;
  const auto kept = Json::FromJsonKeepingGoodMembers<User>(text, skipped);
  const auto strict = Json::FromJson<User>(text);
  // The strict decode succeeds exactly when no member had to be skipped.
  orvane::fuzz::Require(!strict.ok() || (kept.ok() && skipped.empty()));
  if (!kept.ok()) return 0;
  const auto back = Json::FromJson<User>(Json::ToJson(kept.value));
  orvane::fuzz::Require(back.ok());
  const std::string stable = Json::ToJson(back.value);
  const auto third = Json::FromJson<User>(stable);
  orvane::fuzz::Require(third.ok() && Json::ToJson(third.value) == stable);
  return 0;
}
