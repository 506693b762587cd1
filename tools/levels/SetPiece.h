#pragma once

#include <vector>

namespace orvane::levels {

// The named set pieces the levels are made of, each with a shape of its own. Hardness (0 easy
// to 1 hardest) narrows their timing windows.
enum class SetPiece {
  FlipJump,        // a kicker over a spiked pit with room for a flip, coins on its arc
  DitchHop,        // a hop over a ditch without spikes: a miss only costs time
  SpikePit,        // a tabletop jump over a spiked pit
  CrateStack,      // a pyramid of crates to smash
  KeyArc,          // a jump with a key at the top of its arc
  BoosterGap,      // an accelerator pad before a long gap
  SeesawPit,       // a plank hinged at the road's end, swinging over a spiked pit
  Lift,            // a platform over a pit that rises and falls under the landing
  Windmill,        // a spiked blade spinning over the road
  SlidingBridge,   // a platform sliding to and fro across a pit
  Roller,          // free-turning wheels set into the road
  AirSpinDrop,     // a long drop with time for two flips, coins along the fall
  DoubleJump,      // two kickers one after the other
  MoverStaircase,  // steps of bobbing platforms down over a pit
  BoosterLoop,     // an accelerator launch into a loop of coins at the top of the flight
  SpeedGate,       // a jump under hanging spikes: arrive neither too fast nor too slow
  SpikeStrip,      // spikes on the road a jump must clear
  Hills,           // rolling hills with coins on their crests
};

// How a level ends: always a bonus wall before the finish line, in one of several settings.
enum class FinishStretch { Rise, Hop, Climb, Drop, CrateWall };

const char* SetPieceName(SetPiece piece);
const char* FinishName(FinishStretch finish);
// Set pieces whose flight leaves room for a full flip.
bool IsFlipSpot(SetPiece piece);

// How often a set piece at the given hardness makes a perturbed replay of a proof fail (0 to 1),
// as measured on tracks holding that piece alone after a warm-up jump.
float PieceRisk(SetPiece piece, float hardness);

// What a level is made of, in track order, how hard each piece is drawn, and the tolerance
// the level aims at and is expected to give.
struct LevelPlan {
  std::vector<SetPiece> Pieces;
  std::vector<float> PieceHardness;  // one per piece
  FinishStretch Finish = FinishStretch::Rise;
  float Target = 1;     // the share of perturbed replays meant to finish
  float Predicted = 1;  // what the pieces' measured risks give
};

}  // namespace orvane::levels
