#pragma once

#include <string>

#include "race/LevelDocument.h"

namespace orvane::levels {

// Writes a level file the way the shipped ones look: the game's own writer decides the members
// and numbers (LevelParser::ToJson), laid out with one piece per line so the files stay small
// and their diffs readable.
class LevelText {
 public:
  static std::string Format(const LevelDocument& document);
};

}  // namespace orvane::levels
