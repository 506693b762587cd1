// The JSON codec: any bytes parse or are refused, and what parses writes out as text that
// parses again; after that first round the text is stable (-0 may read back as 0 once).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "platform/io/Json.h"

using orvane::platform::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = Json::Parse(orvane::fuzz::AsText(data, size));
  if (!parsed.ok()) return 0;
  for (bool pretty : {false, true}) {
    const auto again = Json::Parse(Json::Dump(parsed.value, pretty));
    orvane::fuzz::Require(again.ok());
    const std::string stable = Json::Dump(again.value);
    const auto third = Json::Parse(stable);
    orvane::fuzz::Require(third.ok() && Json::Dump(third.value) == stable);
  }
  return 0;
}
