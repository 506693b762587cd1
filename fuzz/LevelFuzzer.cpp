// The level parser: any file is a checked level document or a refusal with a reason.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "race/LevelParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = orvane::LevelParser::Parse(orvane::fuzz::AsText(data, size), "Levels/LevelFuzz");
  orvane::fuzz::Require(parsed.ok() || !parsed.error.empty());
  return 0;
}
