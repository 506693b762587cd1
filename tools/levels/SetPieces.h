#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DesignRandom.h"
#include "LevelDesigner.h"
#include "SetPiece.h"
#include "TrackBuilder.h"
#include "race/LevelPiece.h"

namespace orvane::levels {

// Everything one level's design is building.
struct Course {
  Course(int level, std::uint64_t seed);

  int level;
  DesignRandom rng;
  TrackBuilder track;
  std::vector<LevelPiece> pieces;
  std::vector<std::string> movers;
  std::vector<std::string> rotaters;
  DesignNotes notes;
  std::map<std::string, int> counts;
  // The next jump's arc carries a key.
  bool keyWanted = false;
  bool keyPlaced = false;

  std::string Name(const std::string& base);
  LevelPiece& Add(LevelPieceKind kind, const std::string& base, platform::Vector2 position);
  void Coin(platform::Vector2 at);
  void Key(platform::Vector2 at);
  void CoinRow(float x, int count, float spacing);
  void CoinArc(const std::vector<platform::Vector2>& path, float xEnd, int count, float from, float to);
  void Spikes(float x0, float x1, float y, float height);
  void HangingSpikes(float x0, float x1, float y, float height);
  void PitSpikes(const TrackGap& gap);
  void Crates(float x, int rows);
};

void BuildSetPiece(Course& c, SetPiece piece, float hardness);
void BuildFinish(Course& c, FinishStretch finish);
// Plain road between set pieces, climbing back up when jumps and drops have taken it low.
void Interlude(Course& c, float length);
// Level 1: a road and a jump on which a finger held all the way through turns one backflip.
void TutorialHold(Course& c);

}  // namespace orvane::levels
