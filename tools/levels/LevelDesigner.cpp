#include "LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "DesignRandom.h"
#include "SetPieces.h"

namespace orvane::levels {

using platform::Vector2;

namespace {

constexpr float Round3Scale = 1000.0f;
float Round3(float v) { return std::round(v * Round3Scale) / Round3Scale; }

// The pace the target times assume.
constexpr float PaceSpeed = 14.0f;
// The first level the plans draw freely; the ones before it teach one set piece each.
constexpr int FirstFreeLevel = 18;

// The teaching order: the level on which each set piece first appears, alone.
struct Lesson {
  int level;
  SetPiece piece;
};
constexpr Lesson Lessons[] = {
    {1, SetPiece::FlipJump},     {2, SetPiece::DitchHop},
    {3, SetPiece::SpikePit},     {4, SetPiece::CrateStack},
    {5, SetPiece::KeyArc},       {6, SetPiece::BoosterGap},
    {7, SetPiece::SeesawPit},    {8, SetPiece::Lift},
    {9, SetPiece::Windmill},     {10, SetPiece::SlidingBridge},
    {11, SetPiece::Roller},      {12, SetPiece::AirSpinDrop},
    {13, SetPiece::DoubleJump},  {14, SetPiece::MoverStaircase},
    {15, SetPiece::BoosterLoop}, {16, SetPiece::SpeedGate},
    {17, SetPiece::SpikeStrip},  {17, SetPiece::Hills},
};

// The mechanics that recur, with the set pieces that show each one.
struct Mechanic {
  const char* name;
  std::vector<SetPiece> pieces;
  int phase;  // spreads the due levels of the mechanics apart
};
const std::vector<Mechanic>& Mechanics() {
  static const std::vector<Mechanic> mechanics = {
      {"rotater", {SetPiece::SeesawPit, SetPiece::Windmill}, 0},
      {"mover", {SetPiece::Lift, SetPiece::SlidingBridge, SetPiece::MoverStaircase}, 4},
      {"key", {SetPiece::KeyArc}, 2},
      {"accelerator", {SetPiece::BoosterGap, SetPiece::BoosterLoop}, 1},
      {"box", {SetPiece::CrateStack}, 6},
      {"car rotater", {SetPiece::Roller}, 5},
  };
  return mechanics;
}
// Every mechanic is due at least this often from the first free level on.
constexpr int RecurEvery = 7;

// About how much road each set piece takes, with the plain road after it, metres.
float NominalLength(SetPiece piece) {
  switch (piece) {
    case SetPiece::FlipJump:
      return 122;
    case SetPiece::DitchHop:
      return 36;
    case SetPiece::SpikePit:
      return 104;
    case SetPiece::CrateStack:
      return 38;
    case SetPiece::KeyArc:
      return 123;
    case SetPiece::BoosterGap:
      return 147;
    case SetPiece::SeesawPit:
      return 129;
    case SetPiece::Lift:
      return 107;
    case SetPiece::Windmill:
      return 62;
    case SetPiece::SlidingBridge:
      return 61;
    case SetPiece::Roller:
      return 51;
    case SetPiece::AirSpinDrop:
      return 176;
    case SetPiece::DoubleJump:
      return 174;
    case SetPiece::MoverStaircase:
      return 116;
    case SetPiece::BoosterLoop:
      return 171;
    case SetPiece::SpeedGate:
      return 148;
    case SetPiece::SpikeStrip:
      return 60;
    case SetPiece::Hills:
      return 67;
  }
  return 60;
}

// Road for the set pieces of a level: its target time at a good pace, less the run-up and the
// finish stretch.
float Budget(int level) { return LevelDesigner::TargetSeconds(level) * PaceSpeed - 60.0f; }

float LengthOf(const std::vector<SetPiece>& pieces) {
  float total = 0;
  for (SetPiece p : pieces) total += NominalLength(p);
  return total;
}

bool Contains(const std::vector<SetPiece>& list, SetPiece piece) {
  return std::find(list.begin(), list.end(), piece) != list.end();
}

template <typename T>
T PickOne(DesignRandom& rng, const std::vector<T>& from) {
  return from[static_cast<std::size_t>(rng.Int(0, static_cast<int>(from.size()) - 1))];
}

std::uint64_t LevelStream(std::uint64_t seed, int level, int variant) {
  std::uint64_t s = DesignRandom::LevelSeed(seed, level);
  if (variant > 0) s = DesignRandom::LevelSeed(s, 1000 + variant);
  return s;
}

// The plan a level is built from, before the previous level is looked at.
LevelPlan DrawPlan(std::uint64_t seed, int level, int variant) {
  LevelPlan plan;
  plan.Hardness = LevelDesigner::Hardness(level);
  DesignRandom rng(LevelStream(seed, level, variant) ^ 0x5E7D1ECEull);
  const std::vector<FinishStretch> finishes = {FinishStretch::Rise, FinishStretch::Hop, FinishStretch::Climb,
                                               FinishStretch::Drop, FinishStretch::CrateWall};
  if (level == 1) {
    plan.Pieces = {SetPiece::FlipJump};
    plan.Finish = FinishStretch::Rise;
    return plan;
  }
  if (level < FirstFreeLevel) {
    // A teaching level: an opening flip jump, then the new piece on its own, then again a
    // little bigger with hills between; from level 10 a crate stack or key on the way too.
    SetPiece taught = SetPiece::FlipJump;
    for (const Lesson& l : Lessons) {
      if (l.level == level) {
        taught = l.piece;
        break;
      }
    }
    if (!IsFlipSpot(taught)) plan.Pieces.push_back(SetPiece::FlipJump);
    plan.Pieces.push_back(taught);
    const std::vector<SetPiece> more = {
        level >= 10 ? (level % 2 ? SetPiece::KeyArc : SetPiece::CrateStack) : SetPiece::Hills, taught};
    for (std::size_t i = 0; i < more.size(); ++i) {
      std::vector<SetPiece> next = plan.Pieces;
      next.push_back(more[i]);
      if (LengthOf(next) <= Budget(level) + 20.0f || (i == 0 && level >= 10)) plan.Pieces = next;
    }
    plan.Finish = finishes[static_cast<std::size_t>(level) % finishes.size()];
    return plan;
  }
  // Free levels: the mechanics that are due, timed pieces as the hardness asks, the rest calm.
  const float h = plan.Hardness;
  const float budget = Budget(level);
  const int timed = std::clamp(static_cast<int>(std::lround(0.4f + 3.6f * h)), 1, 4);
  const std::vector<SetPiece> openers = {SetPiece::FlipJump, SetPiece::BoosterLoop, SetPiece::AirSpinDrop};
  // The openers take turns, so no two levels in a row begin alike.
  const SetPiece opener = openers[static_cast<std::size_t>(level + 1) % openers.size()];
  std::vector<SetPiece> chosen;
  for (const Mechanic& m : Mechanics()) {
    if ((level + m.phase) % RecurEvery != 0) continue;
    if (std::any_of(chosen.begin(), chosen.end(), [&](SetPiece p) { return Contains(m.pieces, p); })) continue;
    chosen.push_back(PickOne(rng, m.pieces));
  }
  // The timed pieces that measure hardest; the windmill and the staircase forgive more and
  // count as calm.
  const std::vector<SetPiece> timedPieces = {SetPiece::SpeedGate, SetPiece::SlidingBridge, SetPiece::Lift,
                                             SetPiece::SeesawPit, SetPiece::SpeedGate};
  const std::vector<SetPiece> calmPieces = {
      SetPiece::Windmill, SetPiece::MoverStaircase, SetPiece::FlipJump,   SetPiece::DoubleJump, SetPiece::AirSpinDrop,
      SetPiece::Hills,    SetPiece::BoosterLoop,    SetPiece::CrateStack, SetPiece::SpikeStrip, SetPiece::DitchHop,
      SetPiece::Roller,   SetPiece::SpikePit,       SetPiece::BoosterGap, SetPiece::KeyArc};
  auto timedCount = [&] {
    return std::count_if(chosen.begin(), chosen.end(), [&](SetPiece p) { return Contains(timedPieces, p); });
  };
  // From level 45 or so, two of them even when the time budget is tight.
  const int forced = h >= 0.35f ? 2 : 1;
  for (int guard = 0; timedCount() < timed && guard < 50; ++guard) {
    const SetPiece p = PickOne(rng, timedPieces);
    std::vector<SetPiece> next = chosen;
    next.push_back(p);
    const bool fits = NominalLength(opener) + LengthOf(next) <= budget + 30.0f;
    if (std::count(chosen.begin(), chosen.end(), p) < 2 && (fits || timedCount() < forced)) chosen = next;
  }
  for (int guard = 0; guard < 60; ++guard) {
    const SetPiece p = PickOne(rng, calmPieces);
    std::vector<SetPiece> next = chosen;
    next.push_back(p);
    if (Contains(chosen, p) || NominalLength(opener) + LengthOf(next) > budget) continue;
    chosen = next;
  }
  // Shuffle, then open on a jump with room for a flip and keep a piece from following itself.
  for (std::size_t i = chosen.size(); i > 1; --i) {
    std::swap(chosen[i - 1], chosen[static_cast<std::size_t>(rng.Int(0, static_cast<int>(i) - 1))]);
  }
  plan.Pieces.push_back(opener);
  for (SetPiece p : chosen) plan.Pieces.push_back(p);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 1; i + 1 < plan.Pieces.size(); ++i) {
      if (plan.Pieces[i] == plan.Pieces[i - 1]) std::swap(plan.Pieces[i], plan.Pieces[i + 1]);
    }
  }
  plan.Finish = PickOne(rng, finishes);
  return plan;
}

}  // namespace

float LevelDesigner::TargetSeconds(int level) {
  const float t = static_cast<float>(std::clamp(level, 1, LevelCount) - 1) / static_cast<float>(LevelCount - 1);
  return 20.0f + 25.0f * t;
}

float LevelDesigner::Hardness(int level) {
  if (level < FirstFreeLevel) return 0.08f * static_cast<float>(level) / static_cast<float>(FirstFreeLevel);
  const float t = static_cast<float>(level - FirstFreeLevel) / static_cast<float>(LevelCount - FirstFreeLevel);
  float h = 0.12f + 0.88f * t;
  // A breather after every four levels that build up.
  if (level % 5 == 0) h *= 0.55f;
  return std::clamp(h, 0.0f, 1.0f);
}

int LevelDesigner::ShippedVariant(int level) {
  // Levels whose first draw no input could finish with the weakest car (the search bot found
  // none), drawn again.
  static const std::map<int, int> variants = {{58, 1},  {84, 1},  {86, 1},  {92, 1},  {98, 1},
                                              {106, 1}, {107, 4}, {108, 2}, {113, 1}, {122, 3}};
  const auto it = variants.find(level);
  return it == variants.end() ? 0 : it->second;
}

LevelPlan LevelDesigner::Plan(int level, int variant) const {
  if (variant < 0) variant = ShippedVariant(level);
  LevelPlan plan = DrawPlan(_seed, level, variant);
  if (level <= 1) return plan;
  // Never the same run of set pieces or the same finish as the level before: turn the middle
  // of the run round, and take the next finish.
  const LevelPlan before = Plan(level - 1);
  if (plan.Pieces == before.Pieces && plan.Pieces.size() > 2) std::reverse(plan.Pieces.begin() + 1, plan.Pieces.end());
  if (plan.Finish == before.Finish) plan.Finish = static_cast<FinishStretch>((static_cast<int>(plan.Finish) + 1) % 5);
  return plan;
}

LevelDesign LevelDesigner::Design(int level, int variant) const {
  if (variant < 0) variant = ShippedVariant(level);
  const LevelPlan plan = Plan(level, variant);
  Course c(level, LevelStream(_seed, level, variant));
  c.notes.TargetSeconds = TargetSeconds(level);
  if (level == 1) {
    TutorialHold(c);
  } else {
    Interlude(c, 35.0f);
    c.CoinRow(12.0f, 3, 3.0f);
    for (std::size_t i = 0; i < plan.Pieces.size(); ++i) {
      const SetPiece piece = plan.Pieces[i];
      // Teaching levels show the new piece easy first, then a little bigger.
      // The pieces reach their tightest windows well before the last level; from there on the
      // levels grow harder by holding more of them.
      float h = std::min(0.88f, 0.25f + 1.2f * plan.Hardness);
      if (level < FirstFreeLevel) h = i + 1 == plan.Pieces.size() ? 0.15f : 0.0f;
      // The first piece of a level is an easy warm-up.
      if (i == 0) h *= 0.5f;
      // A key is due every few levels; it rides on a jump's arc.
      if (level >= 5 && (level % 3 == 2) && !c.keyPlaced && IsFlipSpot(piece)) c.keyWanted = true;
      BuildSetPiece(c, piece, h);
      c.keyWanted = c.keyWanted && piece != SetPiece::KeyArc;
      Interlude(c, c.rng.Range(8.0f, 14.0f));
    }
  }
  // From level 10 on every track mixes at least three kinds of active piece; crates and a key
  // on the run-up make up the count (they are triggers, so the race is the same).
  if (level >= 10) {
    auto kinds = [&c] {
      std::set<LevelPieceKind> found;
      for (const LevelPiece& p : c.pieces) {
        if (p.Kind == LevelPieceKind::Obstacle || p.Kind == LevelPieceKind::Accelerator ||
            p.Kind == LevelPieceKind::Mover || p.Kind == LevelPieceKind::Rotater || p.Kind == LevelPieceKind::Box ||
            p.Kind == LevelPieceKind::Key || p.Kind == LevelPieceKind::CarRotater) {
          found.insert(p.Kind);
        }
      }
      return found;
    };
    if (kinds().size() < 3 && !kinds().count(LevelPieceKind::Box)) c.Crates(24.0f, 2);
    if (kinds().size() < 3) c.Key(Vector2(30.0f, c.track.SurfaceY(30.0f).value_or(0.4f) + 0.9f));
  }
  BuildFinish(c, plan.Finish);

  LevelDesign design;
  LevelDocument& doc = design.Document;
  doc.Id = level;
  doc.Version = 2;
  doc.FinishLineName = "Finish";
  const float base = c.track.MinY() - 9.0f;
  doc.Pieces = c.track.GroundPieces("Road", base);
  for (LevelPiece& p : doc.Pieces) {
    for (Vector2& point : p.Shape->Points) point = Vector2(Round3(point.x), Round3(point.y));
  }
  for (LevelPiece& p : c.pieces) doc.Pieces.push_back(p);
  if (!c.movers.empty()) doc.MoverList = c.movers;
  if (!c.rotaters.empty()) doc.RotaterList = c.rotaters;
  design.Notes = c.notes;
  design.Plan = plan;
  return design;
}

}  // namespace orvane::levels
