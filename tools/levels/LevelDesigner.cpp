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

// About how long each set piece takes to drive with the plain road after it, seconds, measured
// on tracks holding the piece alone.
float NominalSeconds(SetPiece piece) {
  switch (piece) {
    case SetPiece::FlipJump:
      return 9.0f;
    case SetPiece::DitchHop:
      return 2.4f;
    case SetPiece::SpikePit:
      return 7.0f;
    case SetPiece::CrateStack:
      return 2.0f;
    case SetPiece::KeyArc:
      return 8.8f;
    case SetPiece::BoosterGap:
      return 8.9f;
    case SetPiece::SeesawPit:
      return 9.3f;
    case SetPiece::Lift:
      return 6.6f;
    case SetPiece::Windmill:
      return 3.1f;
    case SetPiece::SlidingBridge:
      return 3.4f;
    case SetPiece::Roller:
      return 2.9f;
    case SetPiece::AirSpinDrop:
      return 12.2f;
    case SetPiece::DoubleJump:
      return 12.4f;
    case SetPiece::MoverStaircase:
      return 7.2f;
    case SetPiece::BoosterLoop:
      return 10.5f;
    case SetPiece::SpeedGate:
      return 10.7f;
    case SetPiece::SpikeStrip:
      return 3.1f;
    case SetPiece::Hills:
      return 4.1f;
  }
  return 4.0f;
}

// The start, the run-up, the finish stretch and the climbs back between pieces, which grow with
// the level (measured).
float FixedSeconds(int level) { return 3.5f + 3.2f * std::min(1.0f, static_cast<float>(level - 1) / 60.0f); }
// Time for the set pieces of a level.
float Budget(int level) { return LevelDesigner::TargetSeconds(level) - FixedSeconds(level); }

float SecondsOf(const std::vector<SetPiece>& pieces) {
  float total = 0;
  for (SetPiece p : pieces) total += NominalSeconds(p);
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

// The timed pieces: the ones whose windows measure hardest. The windmill and the staircase
// forgive more and are drawn with the calm pieces.
const std::vector<SetPiece>& TimedPieces() {
  static const std::vector<SetPiece> pieces = {SetPiece::SpeedGate, SetPiece::SlidingBridge, SetPiece::Lift,
                                               SetPiece::SeesawPit};
  return pieces;
}
bool IsTimed(SetPiece piece) { return Contains(TimedPieces(), piece); }

// The hardest draw a set piece is given: beyond it the weakest car has too little room.
constexpr float MaxHardness = 0.9f;

float PredictedTolerance(const std::vector<SetPiece>& pieces, const std::vector<float>& hardness) {
  float share = 1.0f;
  for (std::size_t i = 0; i < pieces.size(); ++i) share *= 1.0f - PieceRisk(pieces[i], hardness[i]);
  return share;
}

// The hardness of every piece of a free level from one dial, the first piece an easy warm-up at
// half of it; the dial is turned until the pieces' measured risks give the level's target.
void Tune(LevelPlan& plan) {
  auto at = [&plan](float dial) {
    std::vector<float> h(plan.Pieces.size(), dial);
    if (!h.empty()) h[0] = 0.5f * dial;
    return h;
  };
  float lo = 0.0f, hi = MaxHardness;
  if (PredictedTolerance(plan.Pieces, at(hi)) >= plan.Target) {
    lo = hi;
  } else if (PredictedTolerance(plan.Pieces, at(lo)) > plan.Target) {
    for (int i = 0; i < 30; ++i) {
      const float mid = 0.5f * (lo + hi);
      (PredictedTolerance(plan.Pieces, at(mid)) > plan.Target ? lo : hi) = mid;
    }
  }
  plan.PieceHardness = at(Round3(lo));
  plan.Predicted = PredictedTolerance(plan.Pieces, plan.PieceHardness);
}

// Shuffled, opening on the opener, and no piece straight after itself.
void Arrange(DesignRandom& rng, SetPiece opener, std::vector<SetPiece> chosen, LevelPlan& plan) {
  for (std::size_t i = chosen.size(); i > 1; --i) {
    std::swap(chosen[i - 1], chosen[static_cast<std::size_t>(rng.Int(0, static_cast<int>(i) - 1))]);
  }
  plan.Pieces = {opener};
  for (SetPiece p : chosen) plan.Pieces.push_back(p);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 1; i + 1 < plan.Pieces.size(); ++i) {
      if (plan.Pieces[i] == plan.Pieces[i - 1]) std::swap(plan.Pieces[i], plan.Pieces[i + 1]);
    }
  }
}

const std::vector<FinishStretch>& Finishes() {
  static const std::vector<FinishStretch> finishes = {FinishStretch::Rise, FinishStretch::Hop, FinishStretch::Climb,
                                                      FinishStretch::Drop, FinishStretch::CrateWall};
  return finishes;
}

// The finish stretch of a level: the teaching levels take them in turn; from the first free
// level every five levels in a row show all five in a shuffled order that never starts on the
// one before it. It does not depend on the level's draw, so drawing a level again leaves the
// next one alone.
FinishStretch FinishOf(std::uint64_t seed, int level) {
  const auto& finishes = Finishes();
  if (level <= 1) return FinishStretch::Rise;
  if (level < FirstFreeLevel) return finishes[static_cast<std::size_t>(level) % finishes.size()];
  const int block = (level - FirstFreeLevel) / 5;
  const int first = FirstFreeLevel + 5 * block;
  std::vector<FinishStretch> order = finishes;
  DesignRandom rng(DesignRandom::LevelSeed(seed, 5000 + block) ^ 0xF1715Bull);
  for (std::size_t i = order.size(); i > 1; --i) {
    std::swap(order[i - 1], order[static_cast<std::size_t>(rng.Int(0, static_cast<int>(i) - 1))]);
  }
  // The last of a block is never moved, so the one before a block is known without recursion.
  const FinishStretch before = first - 1 < FirstFreeLevel
                                   ? finishes[static_cast<std::size_t>(first - 1) % finishes.size()]
                                   : FinishOf(seed, first - 1);
  if (order[0] == before) std::swap(order[0], order[1]);
  return order[static_cast<std::size_t>(level - first)];
}

// The plan a level is built from, before the previous level is looked at.
LevelPlan DrawPlan(std::uint64_t seed, int level, int variant) {
  LevelPlan plan;
  plan.Target = LevelDesigner::TargetTolerance(level);
  DesignRandom rng(LevelStream(seed, level, variant) ^ 0x5E7D1ECEull);
  plan.Finish = FinishOf(seed, level);
  if (level == 1) {
    plan.Pieces = {SetPiece::FlipJump};
    plan.PieceHardness = {0.0f};
    plan.Predicted = PredictedTolerance(plan.Pieces, plan.PieceHardness);
    return plan;
  }
  if (level < FirstFreeLevel) {
    // A teaching level: an opening flip jump, then the new piece on its own and easy, then hills,
    // then the new piece again a little bigger; from level 10 a crate stack or key on the way
    // too. Hills make up the rest of the time.
    SetPiece taught = SetPiece::FlipJump;
    for (const Lesson& l : Lessons) {
      if (l.level == level) {
        taught = l.piece;
        break;
      }
    }
    std::vector<SetPiece>& pieces = plan.Pieces;
    std::vector<float>& h = plan.PieceHardness;
    if (!IsFlipSpot(taught)) {
      pieces.push_back(SetPiece::FlipJump);
      h.push_back(0.0f);
    }
    pieces.push_back(taught);
    h.push_back(0.0f);
    const float budget = Budget(level);
    const SetPiece between =
        level >= 10 ? (level % 2 ? SetPiece::KeyArc : SetPiece::CrateStack) : SetPiece::Hills;
    if (SecondsOf(pieces) + NominalSeconds(between) <= budget + 2.0f || level >= 10) {
      pieces.push_back(between);
      h.push_back(0.0f);
    }
    if (SecondsOf(pieces) + NominalSeconds(taught) <= budget + 2.0f) {
      // The second showing is a little bigger, less where the piece's own risk is high.
      pieces.push_back(taught);
      h.push_back(0.15f);
      while (h.back() > 0.0f && PredictedTolerance(pieces, h) < plan.Target) h.back() = Round3(h.back() - 0.05f);
    }
    while (SecondsOf(pieces) + NominalSeconds(SetPiece::Hills) <= budget + 1.0f) {
      pieces.push_back(SetPiece::Hills);
      h.push_back(0.0f);
    }
    plan.Predicted = PredictedTolerance(pieces, h);
    return plan;
  }
  // Free levels: the mechanics that are due, as many timed pieces as the target asks, the rest
  // calm; then the pieces' hardness is set to meet the target.
  const float budget = Budget(level);
  const std::vector<SetPiece> openers = {SetPiece::FlipJump, SetPiece::BoosterLoop, SetPiece::AirSpinDrop};
  // The openers take turns, so no two levels in a row begin alike.
  const SetPiece opener = openers[static_cast<std::size_t>(level + 1) % openers.size()];
  std::vector<SetPiece> chosen;
  for (const Mechanic& m : Mechanics()) {
    if ((level + m.phase) % RecurEvery != 0) continue;
    if (std::any_of(chosen.begin(), chosen.end(), [&](SetPiece p) { return Contains(m.pieces, p); })) continue;
    chosen.push_back(PickOne(rng, m.pieces));
  }
  const std::size_t due = chosen.size();
  auto timedCount = [&] { return static_cast<int>(std::count_if(chosen.begin(), chosen.end(), IsTimed)); };
  const int timed = std::clamp(static_cast<int>(std::lround((0.97f - plan.Target) / 0.07f)), 1, 4);
  for (int guard = 0; timedCount() < timed && guard < 50; ++guard) {
    const SetPiece p = PickOne(rng, TimedPieces());
    std::vector<SetPiece> next = chosen;
    next.push_back(p);
    const bool fits = NominalSeconds(opener) + SecondsOf(next) <= budget + 2.0f;
    if (std::count(chosen.begin(), chosen.end(), p) < 2 && (fits || timedCount() < 2)) chosen = next;
  }
  const std::vector<SetPiece> calmPieces = {
      SetPiece::Windmill, SetPiece::MoverStaircase, SetPiece::FlipJump,   SetPiece::DoubleJump, SetPiece::AirSpinDrop,
      SetPiece::Hills,    SetPiece::BoosterLoop,    SetPiece::CrateStack, SetPiece::SpikeStrip, SetPiece::DitchHop,
      SetPiece::Roller,   SetPiece::SpikePit,       SetPiece::BoosterGap, SetPiece::KeyArc};
  auto fillCalm = [&] {
    for (int guard = 0; guard < 60; ++guard) {
      const SetPiece p = PickOne(rng, calmPieces);
      std::vector<SetPiece> next = chosen;
      next.push_back(p);
      if (Contains(chosen, p) || NominalSeconds(opener) + SecondsOf(next) > budget) continue;
      chosen = next;
    }
  };
  fillCalm();
  Arrange(rng, opener, chosen, plan);
  Tune(plan);
  // Still easier than the target at the hardest draw: a piece that shows no due mechanic gives
  // way to the timed piece that costs most for its time (a bridge, then a lift), a calm piece
  // first, then a speed gate or a seesaw.
  for (int guard = 0; guard < 8 && plan.Predicted > plan.Target + 0.02f; ++guard) {
    SetPiece harder = SetPiece::SlidingBridge;
    if (std::count(chosen.begin(), chosen.end(), harder) >= 2) harder = SetPiece::Lift;
    if (std::count(chosen.begin(), chosen.end(), harder) >= 2) break;
    std::size_t at = chosen.size();
    for (std::size_t i = chosen.size(); i > due && at == chosen.size(); --i) {
      if (!IsTimed(chosen[i - 1])) at = i - 1;
    }
    for (std::size_t i = chosen.size(); i > due && at == chosen.size(); --i) {
      if (chosen[i - 1] == SetPiece::SpeedGate || chosen[i - 1] == SetPiece::SeesawPit) at = i - 1;
    }
    if (at == chosen.size()) break;
    chosen[at] = harder;
    // The harder piece is the shorter one: calm road makes up the time.
    fillCalm();
    Arrange(rng, opener, chosen, plan);
    Tune(plan);
  }
  return plan;
}

}  // namespace

float LevelDesigner::TargetSeconds(int level) {
  const float t = static_cast<float>(std::clamp(level, 1, LevelCount) - 1) / static_cast<float>(LevelCount - 1);
  return 22.0f + 21.5f * t;
}

float LevelDesigner::TargetTolerance(int level) {
  const float n = static_cast<float>(std::clamp(level, 1, LevelCount));
  // The trend: nearly every timing forgiven in the first ten, 85 % by level 40, then falling on
  // to 57 % by the last.
  float t = 0;
  if (n <= 10.0f) {
    t = 0.985f - 0.0015f * (n - 1.0f);
  } else if (n <= 40.0f) {
    t = 0.97f - 0.004f * (n - 10.0f);
  } else {
    t = 0.85f - 0.28f * (n - 40.0f) / static_cast<float>(LevelCount - 40);
  }
  // It breathes: four levels build up, the fifth gives back more than they took.
  if (level >= FirstFreeLevel) {
    static constexpr float Beat[5] = {0.08f, 0.01f, 0.0f, -0.03f, -0.05f};
    t += Beat[level % 5];
  }
  return std::clamp(t, 0.3f, 0.985f);
}

int LevelDesigner::ShippedVariant(int level) {
  // Levels that ship another draw than their first. Each level's first four draws were solved
  // and measured; the draw kept is the one whose proof's tolerance, with the misses of the few
  // levels before carried over, comes nearest the level's aim without racing much longer than
  // its target time, or the only one with a proof.
  static const std::map<int, int> variants = {
      {6, 1}, {11, 1}, {12, 1}, {13, 2}, {19, 2}, {20, 3}, {22, 2}, {23, 1}, {24, 3}, {26, 2}, {27, 1}, {28, 1},
      {29, 2}, {30, 3}, {31, 3}, {33, 1}, {35, 2}, {37, 2}, {38, 1}, {39, 2}, {40, 3}, {41, 1}, {42, 1}, {43, 2},
      {45, 1}, {46, 2}, {47, 3}, {48, 1}, {52, 1}, {53, 3}, {56, 2}, {57, 1}, {58, 2}, {59, 2}, {60, 1}, {62, 1},
      {63, 3}, {64, 3}, {65, 3}, {66, 2}, {67, 3}, {69, 3}, {70, 2}, {73, 1}, {75, 2}, {76, 2}, {77, 3}, {78, 3},
      {79, 2}, {80, 1}, {81, 2}, {83, 1}, {84, 2}, {88, 1}, {90, 1}, {91, 1}, {92, 3}, {93, 3}, {94, 1}, {95, 2},
      {97, 2}, {98, 2}, {99, 3}, {102, 1}, {103, 1}, {105, 1}, {106, 3}, {107, 1}, {108, 3}, {110, 3}, {111, 1},
      {112, 1}, {113, 2}, {114, 2}, {117, 2}, {118, 3}, {119, 1}, {120, 1}, {122, 1}};
  const auto it = variants.find(level);
  return it == variants.end() ? 0 : it->second;
}

LevelPlan LevelDesigner::Plan(int level, int variant) const {
  if (variant < 0) variant = ShippedVariant(level);
  LevelPlan plan = DrawPlan(_seed, level, variant);
  if (level <= 1) return plan;
  // Never the same run of set pieces as the level before: turn the middle of the run round.
  // (The finishes differ by their own order.)
  const LevelPlan before = Plan(level - 1);
  if (plan.Pieces == before.Pieces && plan.Pieces.size() > 2) {
    std::reverse(plan.Pieces.begin() + 1, plan.Pieces.end());
    Tune(plan);
  }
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
      const float h = plan.PieceHardness[i];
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
