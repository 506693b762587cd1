#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "race/LevelPiece.h"

namespace orvane {

// A whole level file, checked: every reference names a piece of the right kind.
struct LevelDocument {
  int Id = 0;
  int Version = 1;
  // The finish line is a piece (by name) or a point.
  std::string FinishLineName;
  std::optional<platform::Vector2> FinishLinePoint;
  std::string EndGame;  // piece hidden when the level is created; empty: none
  // Names of Mover and Rotater pieces the race starts; none given: every such piece.
  std::optional<std::vector<std::string>> MoverList;
  std::optional<std::vector<std::string>> RotaterList;
  std::vector<LevelPiece> Pieces;
};

}  // namespace orvane
