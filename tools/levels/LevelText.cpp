/*
 * Parses the game writer's JSON into an ordered type, so the members keep their order, and lays it
 * out again as text.
 */
#include "LevelText.h"

#include <nlohmann/json.hpp>

#include "race/LevelParser.h"

namespace orvane::levels {

std::string LevelText::Format(const LevelDocument& document) {
  using Json = nlohmann::ordered_json;
  const Json j = Json::parse(LevelParser::ToJson(document));
  std::string out = "{\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += "  " + Json(it.key()).dump() + ": ";
    // Only top-level arrays are broken into lines; nested ones stay inside their element's compact
    // dump.
    if (it.value().is_array()) {
      out += "[";
      for (std::size_t i = 0; i < it.value().size(); ++i) out += (i == 0 ? "\n    " : ",\n    ") + it.value()[i].dump();
      out += it.value().empty() ? "]" : "\n  ]";
    } else {
      out += it.value().dump();
    }
  }
  out += "\n}\n";
  return out;
}

}  // namespace orvane::levels
