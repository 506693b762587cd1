/*
 * Turns the JSON text of a level into a checked LevelDocument and writes such a document back to
 * JSON. Parse hands the text to ParseChecked, which reads the Level object, then the pieces in
 * file order, and resolves names between them only when the pieces are complete. A Reader wraps
 * each JSON object and keeps the first problem found, so a run of reads can be checked once at its
 * end. A failure leaves the caller with an error text and no document. ParseKept adds a small
 * per-thread store of recent results on top of Parse. ToJson relies on the same kind rules as the
 * reading side, so the two have to change together.
 */
#include "race/LevelParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/io/Json.h"

namespace orvane {

using platform::Color;
using platform::Vector2;
using platform::Vector3;
using Value = platform::Json::Value;

namespace {

// One row ties a kind to its spelling in level files; KindName and KindFromName search the same
// rows in opposite directions, so the two cannot disagree.
struct KindInfo {
  LevelPieceKind kind;
  const char* name;
};

// The array size has to follow the number of rows. More rows than 14 do not compile, while fewer
// would leave a row with a null name, which KindFromName would then compare against. A new kind
// also needs a look at the switches below, whose default branches accept it silently: it would
// require a Shape and have no members of its own.
constexpr std::array<KindInfo, 14> Kinds = {{
    {LevelPieceKind::Ground, "Ground"},
    {LevelPieceKind::Obstacle, "Obstacle"},
    {LevelPieceKind::Finish, "Finish"},
    {LevelPieceKind::Accelerator, "Accelerator"},
    {LevelPieceKind::CheckPoint, "CheckPoint"},
    {LevelPieceKind::Gold, "Gold"},
    {LevelPieceKind::Key, "Key"},
    {LevelPieceKind::Box, "Box"},
    {LevelPieceKind::EndGameMultiplier, "EndGameMultiplier"},
    {LevelPieceKind::Mover, "Mover"},
    {LevelPieceKind::Rotater, "Rotater"},
    {LevelPieceKind::CarRotater, "CarRotater"},
    {LevelPieceKind::Decoration, "Decoration"},
    {LevelPieceKind::Effect, "Effect"},
}};

// Decides who may carry Friction and Bounciness. KindMembers asks it when reading and ToJson when
// writing, so the writer does not emit a member that the reader would refuse as unknown.
bool IsSolid(LevelPieceKind kind) {
  return kind == LevelPieceKind::Ground || kind == LevelPieceKind::Obstacle || kind == LevelPieceKind::Mover ||
         kind == LevelPieceKind::Rotater || kind == LevelPieceKind::CarRotater;
}

// Kinds whose Tag the file may choose. Obstacle is solid but left out, because TagOf gives it a
// fixed tag whatever the piece holds.
bool MayRetag(LevelPieceKind kind) {
  return kind == LevelPieceKind::Ground || kind == LevelPieceKind::Mover || kind == LevelPieceKind::Rotater ||
         kind == LevelPieceKind::CarRotater;
}

// Required makes a piece without a Shape an error, Optional leaves piece.Shape unset, and None
// keeps "Shape" out of the allowed members, so writing one is refused.
enum class ShapeRule { Required, Optional, None };

ShapeRule ShapeRuleOf(LevelPieceKind kind) {
  switch (kind) {
    case LevelPieceKind::Gold:
    case LevelPieceKind::Key:
    case LevelPieceKind::Box:
    case LevelPieceKind::EndGameMultiplier: return ShapeRule::Optional;
    case LevelPieceKind::Effect: return ShapeRule::None;
    default: return ShapeRule::Required;
  }
}

// Members a piece of the kind may have besides the common ones.
std::set<std::string> KindMembers(LevelPieceKind kind) {
  std::set<std::string> out;
  if (IsSolid(kind)) out.insert({"Friction", "Bounciness"});
  if (MayRetag(kind)) out.insert("Tag");
  switch (kind) {
    case LevelPieceKind::Mover: out.insert({"TargetPosition", "Time"}); break;
    case LevelPieceKind::Rotater: out.insert({"RotateSpeed", "Limit"}); break;
    case LevelPieceKind::CarRotater: out.insert("Torque"); break;
    case LevelPieceKind::Box: out.insert({"MinForceX", "MaxForceX", "MinForceY", "MaxForceY", "ForceZ"}); break;
    case LevelPieceKind::Effect: out.insert({"PlayOnStart", "SelfDestruct"}); break;
    default: break;
  }
  if (ShapeRuleOf(kind) != ShapeRule::None) out.insert("Shape");
  return out;
}

// Built once and shared by reference, so ParsePiece copies it before adding the members of one
// kind. Being listed means allowed, not required: of these, ParsePiece insists only on Kind and
// Position.
const std::set<std::string>& CommonMembers() {
  static const std::set<std::string> members = {"Kind",  "Name",  "Position", "Rotation",
                                                "Scale", "Color", "Depth",    "Material", "Hidden"};
  return members;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Returns -1 for anything that is not a hex digit; ParseHex tests both digits of a pair before
// combining them, so the -1 never reaches the arithmetic.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHex(const std::string& s) {
  // The length test comes first, so s[0] exists when it is read and the loop below always finds
  // whole pairs of digits.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  // Alpha starts at 255 and is overwritten only by the nine-character form. "#FF8000" runs the
  // loop for i = 0, 1, 2 and gives 255, 128, 0 with alpha 255; "#FF800080" runs it once more and
  // sets alpha to 128.
  int bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i) {
    const int hi = HexDigit(s[1 + 2 * i]);
    const int lo = HexDigit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = hi * 16 + lo;
  }
  return Color::Rgb(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The shortest decimal that reads back as the same float, so files stay readable.
double Tidy(float f) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  if (ec != std::errc()) return static_cast<double>(f);
  // to_chars writes no terminating zero, so the used part of the buffer is copied into a string
  // before strtod reads it.
  return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

// Reads members of one JSON object; the first problem becomes the error.
class Reader {
 public:
  // Only a reference to the object is kept, so the JSON value has to outlive the Reader. The where
  // text is put in front of the error and should end in its own separator, as in "Shape: ".
  Reader(const Value& object, std::string where) : _object(object), _where(std::move(where)) {}

  bool ok() const { return _error.empty(); }
  const std::string& error() const { return _error; }
  // Later messages are dropped, so the text reported is the earliest problem in reading order, and
  // callers may go on calling Fail without checking first.
  void Fail(const std::string& message) {
    if (_error.empty()) _error = _where + message;
  }
  bool Has(const char* name) const { return _object.contains(name); }

  bool Float(const char* name, float& out, bool required) {
    if (!Present(name, required)) return false;
    const Value& v = _object.at(name);
    if (!v.is_number()) return Wrong(name, "a number");
    const double d = v.get<double>();
    const float f = static_cast<float>(d);
    // Tested after narrowing, so a number that fits a double but not a float, such as 1e39, is
    // refused as well.
    if (!std::isfinite(f)) return Wrong(name, "a finite number");
    out = f;
    return true;
  }

  bool Int(const char* name, int& out, bool required) {
    if (!Present(name, required)) return false;
    const Value& v = _object.at(name);
    // Goes by how the JSON number is stored, so a fractional value such as 1.5 is refused instead
    // of being cut to 1.
    if (!v.is_number_integer()) return Wrong(name, "a whole number");
    // Unsigned values are compared as unsigned, because one above the signed 64-bit range would
    // turn negative if read as int64 and slip under the upper limit. The accepted range is
    // -2147483647 to 2147483647, so the cast to int below loses nothing.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > 2147483647ULL
                               : (v.get<std::int64_t>() > 2147483647LL || v.get<std::int64_t>() < -2147483647LL)) {
      return Wrong(name, "a whole number in range");
    }
    out = static_cast<int>(v.get<std::int64_t>());
    return true;
  }

  bool Bool(const char* name, bool& out, bool required) {
    if (!Present(name, required)) return false;
    const Value& v = _object.at(name);
    if (!v.is_boolean()) return Wrong(name, "true or false");
    out = v.get<bool>();
    return true;
  }

  bool String(const char* name, std::string& out, bool required) {
    if (!Present(name, required)) return false;
    const Value& v = _object.at(name);
    if (!v.is_string()) return Wrong(name, "a string");
    out = v.get<std::string>();
    return true;
  }

  // Takes the value itself and a label instead of a member name, so it also serves list entries,
  // whose label is like "Points[2]". The output is written before the finiteness check, so it must
  // not be used after a false return.
  bool Point(const Value& v, Vector2& out, const std::string& what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Fail(what + " must be [x, y]");
      return false;
    }
    out = Vector2(static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>()));
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) {
      Fail(what + " must hold finite numbers");
      return false;
    }
    return true;
  }

  bool Vec2(const char* name, Vector2& out, bool required) {
    if (!Present(name, required)) return false;
    return Point(_object.at(name), out, name);
  }

  // [x, y] or [x, y, z].
  bool Position(const char* name, Vector3& out, bool required) {
    if (!Present(name, required)) return false;
    const Value& v = _object.at(name);
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) return Wrong(name, "[x, y] or [x, y, z]");
    // z stays 0 for the two-number form; ToJson depends on this when it leaves a zero z out.
    float c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return Wrong(name, "[x, y] or [x, y, z] of numbers");
      c[i] = static_cast<float>(v[i].get<double>());
      if (!std::isfinite(c[i])) return Wrong(name, "finite numbers");
    }
    out = Vector3(c[0], c[1], c[2]);
    return true;
  }

  bool Points(const char* name, std::vector<Vector2>& out, bool required) {
    if (!Present(name, required)) return false;
    const Value& v = _object.at(name);
    if (!v.is_array()) return Wrong(name, "a list of [x, y] points");
    // The list is cleared and then filled point by point, so a failure midway leaves the points
    // read so far in the output.
    out.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
      Vector2 p;
      if (!Point(v[i], p, std::string(name) + "[" + std::to_string(i) + "]")) return false;
      out.push_back(p);
    }
    return true;
  }

  bool ColorValue(const char* name, Color& out, bool required) {
    if (!Present(name, required)) return false;
    const Value& v = _object.at(name);
    if (v.is_string()) {
      if (std::optional<Color> parsed = ParseHex(v.get<std::string>())) {
        out = *parsed;
        return true;
      }
      return Wrong(name, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] from 0 to 1");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      // Only alpha can keep its starting 1, since at least three numbers are present. [1, 0.5, 0]
      // therefore gives an opaque colour.
      float c[4] = {1, 1, 1, 1};
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return Wrong(name, "[r, g, b(, a)] of numbers");
        c[i] = static_cast<float>(v[i].get<double>());
        // Written as a negated range so that a value which compares false with everything, such as
        // NaN, is refused too.
        if (!(c[i] >= 0.0f && c[i] <= 1.0f)) return Wrong(name, "[r, g, b(, a)] from 0 to 1");
      }
      out = Color{c[0], c[1], c[2], c[3]};
      return true;
    }
    return Wrong(name, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] from 0 to 1");
  }

  // Refuses members outside the allowed set, so a misspelt member does not pass silently.
  void OnlyMembers(const std::set<std::string>& allowed) {
    for (auto it = _object.begin(); it != _object.end(); ++it) {
      if (!allowed.count(it.key())) {
        Fail("unknown member " + Quoted(it.key()));
        return;
      }
    }
  }

  const Value& object() const { return _object; }

 private:
  // The gate in front of the reads by name. A member set to null counts as absent: an optional one
  // keeps what the caller had in the output, a required one is reported as missing. Once an error
  // is set it returns false for the rest, which is what stops later reads.
  bool Present(const char* name, bool required) {
    if (!ok()) return false;
    if (_object.contains(name) && !_object.at(name).is_null()) return true;
    if (required) Fail(std::string(name) + " is missing");
    return false;
  }
  bool Wrong(const char* name, const char* expected) {
    Fail(std::string(name) + " must be " + expected);
    return false;
  }

  const Value& _object;
  std::string _where;
  std::string _error;
};

// These names have to match ShapeTypeName, or ToJson would write shapes that cannot be read back.
std::optional<LevelShape::Type> ShapeTypeFromName(std::string_view name) {
  if (name == "Box") return LevelShape::Type::Box;
  if (name == "Circle") return LevelShape::Type::Circle;
  if (name == "Polygon") return LevelShape::Type::Polygon;
  if (name == "Chain") return LevelShape::Type::Chain;
  return std::nullopt;
}

// Fills shape and returns true, or sets error and returns false with shape possibly half filled.
// The where text already names the file and piece, and "Shape: " is added to it, giving for
// example: l.json: piece 3 "Ramp": Shape: Size must be positive.
bool ParseShape(const Value& value, const std::string& where, LevelShape& shape, std::string& error) {
  if (!value.is_object()) {
    error = where + "Shape must be an object";
    return false;
  }
  Reader r(value, where + "Shape: ");
  std::string type;
  // Type is read and checked on its own first, because it decides which members are allowed. A
  // Radius on a Box is then refused as unknown instead of being ignored.
  r.String("Type", type, true);
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  std::optional<LevelShape::Type> parsed = ShapeTypeFromName(type);
  if (!parsed) {
    error = where + "Shape: unknown Type " + Quoted(type) + " (Box, Circle, Polygon or Chain)";
    return false;
  }
  shape.ShapeType = *parsed;
  switch (shape.ShapeType) {
    case LevelShape::Type::Box:
      r.OnlyMembers({"Type", "Size", "Offset"});
      r.Vec2("Size", shape.Size, true);
      r.Vec2("Offset", shape.Offset, false);
      if (r.ok() && !(shape.Size.x > 0 && shape.Size.y > 0)) r.Fail("Size must be positive");
      break;
    case LevelShape::Type::Circle:
      r.OnlyMembers({"Type", "Radius", "Offset"});
      r.Float("Radius", shape.Radius, true);
      r.Vec2("Offset", shape.Offset, false);
      if (r.ok() && !(shape.Radius > 0)) r.Fail("Radius must be positive");
      break;
    case LevelShape::Type::Polygon:
      r.OnlyMembers({"Type", "Points"});
      r.Points("Points", shape.Points, true);
      if (r.ok() && shape.Points.size() < 3) {
        r.Fail("a Polygon needs at least 3 points, it has " + std::to_string(shape.Points.size()));
      }
      break;
    case LevelShape::Type::Chain:
      r.OnlyMembers({"Type", "Points", "Loop", "Thickness"});
      r.Points("Points", shape.Points, true);
      r.Bool("Loop", shape.Loop, false);
      r.Float("Thickness", shape.Thickness, false);
      // A loop needs three points and an open chain two. With Loop set and two points only the
      // first branch applies, so the message speaks of the stricter limit.
      if (r.ok() && shape.Loop && shape.Points.size() < 3) {
        r.Fail("a looped Chain needs at least 3 points, it has " + std::to_string(shape.Points.size()));
      } else if (r.ok() && shape.Points.size() < 2) {
        r.Fail("a Chain needs at least 2 points, it has " + std::to_string(shape.Points.size()));
      }
      if (r.ok() && !(shape.Thickness > 0)) r.Fail("Thickness must be positive");
      break;
  }
  if (r.ok() && (shape.ShapeType == LevelShape::Type::Polygon || shape.ShapeType == LevelShape::Type::Chain)) {
    // Points on top of each other make no edge; the engine would refuse them later.
    for (std::size_t i = 1; i < shape.Points.size(); ++i) {
      // The distance is measured between neighbours in list order, on the coordinates as written,
      // before the piece's Scale plays a part. Points (0, 0) and (0.004, 0) are refused, (0, 0)
      // and (0.01, 0) pass.
      if (glm::distance(shape.Points[i], shape.Points[i - 1]) < 0.005f) {
        r.Fail("Points[" + std::to_string(i - 1) + "] and Points[" + std::to_string(i) + "] are the same point");
        break;
      }
    }
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  return true;
}

// Builds the start of a piece error, such as: l.json: piece 3 "Ramp": with a space at the end. The
// index is the zero-based place in Pieces, and an empty name is left out.
std::string PieceWhere(std::string_view fileName, std::size_t index, const std::string& name) {
  std::string where = std::string(fileName) + ": piece " + std::to_string(index);
  if (!name.empty()) where += " " + Quoted(name);
  return where + ": ";
}

// Reads one piece on its own; whether its name is unique is settled by ParseChecked, which sees
// the others. On false, error is set and the piece may be partly filled.
bool ParsePiece(const Value& value, std::size_t index, std::string_view fileName, LevelPiece& piece,
                std::string& error) {
  if (!value.is_object()) {
    error = PieceWhere(fileName, index, "") + "a piece must be an object";
    return false;
  }
  std::string name;
  // The name is fetched ahead of the regular reads only so that errors can mention it. A Name of
  // the wrong type is passed over here and reported by the String read further down.
  if (value.contains("Name") && value.at("Name").is_string()) name = value.at("Name").get<std::string>();
  Reader r(value, PieceWhere(fileName, index, name));
  std::string kindName;
  r.String("Kind", kindName, true);
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  std::optional<LevelPieceKind> kind = LevelParser::KindFromName(kindName);
  if (!kind) {
    error = PieceWhere(fileName, index, name) + "unknown piece kind " + Quoted(kindName);
    return false;
  }
  // Starting from a fresh LevelPiece means an optional member missing from the file keeps the
  // default given in the struct.
  piece = LevelPiece{};
  piece.Kind = *kind;
  std::set<std::string> allowed = CommonMembers();
  for (const std::string& member : KindMembers(piece.Kind)) allowed.insert(member);
  // This comes before the member reads below, which do not look at the kind. A Tag on a Gold
  // piece, for instance, is already an error here, so the later read of Tag skips it.
  r.OnlyMembers(allowed);
  if (r.String("Name", piece.Name, false) && piece.Name.empty()) r.Fail("Name must not be empty");
  r.Position("Position", piece.Position, true);
  r.Float("Rotation", piece.Rotation, false);
  // Only zero is refused; a negative scale is accepted.
  if (r.Vec2("Scale", piece.Scale, false) && (piece.Scale.x == 0 || piece.Scale.y == 0)) {
    r.Fail("Scale must not be zero");
  }
  if (r.String("Tag", piece.Tag, false) && piece.Tag != "Untagged" && piece.Tag != "Obstacle") {
    r.Fail("Tag must be \"Untagged\" or \"Obstacle\"");
  }
  r.Float("Friction", piece.Friction, false);
  r.Float("Bounciness", piece.Bounciness, false);
  if (r.ok() && piece.Friction < 0) r.Fail("Friction must not be negative");
  if (r.ok() && piece.Bounciness < 0) r.Fail("Bounciness must not be negative");
  Color color;
  // Color and Depth go through a local variable so that the piece's optional stays unset when the
  // file says nothing, and ToJson can then leave the member out again.
  if (r.ColorValue("Color", color, false)) piece.Color = color;
  float depth = 0;
  if (r.Float("Depth", depth, false)) {
    if (depth > 0) {
      piece.Depth = depth;
    } else {
      r.Fail("Depth must be positive");
    }
  }
  if (r.String("Material", piece.Material, false) && piece.Material != "Road") {
    r.Fail("Material must be \"Road\"");
  }
  r.Bool("Hidden", piece.Hidden, false);

  // KindMembers lists the same members by kind. One read here but not listed there would be
  // refused as unknown, and one listed but not read would be accepted and ignored.
  switch (piece.Kind) {
    case LevelPieceKind::Mover:
      r.Vec2("TargetPosition", piece.TargetPosition, true);
      if (r.Float("Time", piece.Time, true) && !(piece.Time > 0)) r.Fail("Time must be positive");
      break;
    case LevelPieceKind::Rotater:
      r.Float("RotateSpeed", piece.RotateSpeed, true);
      if (r.Int("Limit", piece.Limit, false) && piece.Limit < 0) r.Fail("Limit must not be negative");
      break;
    case LevelPieceKind::CarRotater: r.Float("Torque", piece.Torque, false); break;
    case LevelPieceKind::Box:
      r.Float("MinForceX", piece.MinForceX, false);
      r.Float("MaxForceX", piece.MaxForceX, false);
      r.Float("MinForceY", piece.MinForceY, false);
      r.Float("MaxForceY", piece.MaxForceY, false);
      r.Float("ForceZ", piece.ForceZ, false);
      break;
    case LevelPieceKind::Effect:
      r.Bool("PlayOnStart", piece.PlayOnStart, false);
      r.Bool("SelfDestruct", piece.SelfDestruct, false);
      break;
    default: break;
  }
  // One check covers the reads since Kind. The shape follows afterwards, so a fault in the piece's
  // own members is reported before one in its shape.
  if (!r.ok()) {
    error = r.error();
    return false;
  }

  const ShapeRule rule = ShapeRuleOf(piece.Kind);
  // A null Shape counts as absent, like other members. An Effect never gets here with a Shape,
  // since OnlyMembers has refused the key by then.
  if (value.contains("Shape") && !value.at("Shape").is_null()) {
    LevelShape shape;
    if (!ParseShape(value.at("Shape"), PieceWhere(fileName, index, name), shape, error)) return false;
    piece.Shape = std::move(shape);
  } else if (rule == ShapeRule::Required) {
    error = PieceWhere(fileName, index, name) + "Shape is missing";
    return false;
  }
  return true;
}

// An absent or null list returns true and leaves out unset, which stays distinct from an empty
// list; ToJson keeps that difference. The output is set only after the whole list has been
// checked. Whether the names exist is tested later by checkList.
bool ParseNameList(const Value& root, const char* member, std::string_view fileName,
                   std::optional<std::vector<std::string>>& out, std::string& error) {
  if (!root.contains(member) || root.at(member).is_null()) return true;
  const Value& list = root.at(member);
  if (!list.is_array()) {
    error = std::string(fileName) + ": Level." + member + " must be a list of piece names";
    return false;
  }
  std::vector<std::string> names;
  for (const Value& entry : list) {
    if (!entry.is_string()) {
      error = std::string(fileName) + ": Level." + member + " must be a list of piece names";
      return false;
    }
    names.push_back(entry.get<std::string>());
  }
  out = std::move(names);
  return true;
}

Value PointValue(const Vector2& p) { return Value::array({Tidy(p.x), Tidy(p.y)}); }

// Writes colours in the form ParseHex reads, rounded to 256 steps per channel: 0.5 becomes 127.5,
// rounds to 128 and is written as 80. A colour given in the file as numbers may therefore come
// back slightly different.
std::string HexColor(const Color& c) {
  auto byte = [](float v) {
    // Clamping keeps each channel to two hex digits, so the text is at most nine characters and
    // fits the buffer.
    const int b = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    return b;
  };
  char buffer[16];
  // Compares the rounded alpha, so 0.999 also counts as opaque (254.7 rounds to 255) and the short
  // form is used.
  if (byte(c.a) == 255) {
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  } else {
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  }
  return buffer;
}

}  // namespace

const char* LevelParser::KindName(LevelPieceKind kind) {
  for (const KindInfo& info : Kinds) {
    if (info.kind == kind) return info.name;
  }
  return "Ground";
}

std::optional<LevelPieceKind> LevelParser::KindFromName(std::string_view name) {
  for (const KindInfo& info : Kinds) {
    if (name == info.name) return info.kind;
  }
  return std::nullopt;
}

const char* LevelParser::ShapeTypeName(LevelShape::Type type) {
  switch (type) {
    case LevelShape::Type::Box: return "Box";
    case LevelShape::Type::Circle: return "Circle";
    case LevelShape::Type::Polygon: return "Polygon";
    case LevelShape::Type::Chain: return "Chain";
  }
  return "Box";
}

// Obstacle, Finish, Accelerator and CheckPoint have a tag fixed by their kind and piece.Tag is not
// looked at. For the other kinds piece.Tag decides, with an empty one read as "Untagged".
std::string LevelParser::TagOf(const LevelPiece& piece) {
  switch (piece.Kind) {
    case LevelPieceKind::Obstacle: return "Obstacle";
    case LevelPieceKind::Finish: return "Finish";
    case LevelPieceKind::Accelerator: return "Accelerator";
    case LevelPieceKind::CheckPoint: return "CheckPoint";
    default: break;
  }
  return piece.Tag.empty() ? std::string("Untagged") : piece.Tag;
}

// The index is the piece's place in the file, so the third piece, if it is an unnamed Gold,
// becomes "Gold2". Inserting a piece before it changes that name.
std::string LevelParser::DefaultName(LevelPieceKind kind, std::size_t index) {
  return std::string(KindName(kind)) + std::to_string(index);
}

namespace {

// The file text is used only in messages. The order of steps matters: names in Level may point to
// pieces anywhere in the list, so they are checked after the loop over Pieces.
platform::IoResult<LevelDocument> ParseChecked(std::string_view text, const std::string& file) {
  using Result = platform::IoResult<LevelDocument>;
  platform::JsonResult<Value> parsed = platform::Json::Parse(text);
  if (!parsed.ok()) return Result::Failure(file + ": not valid JSON (" + parsed.error + ")");
  const Value& root = parsed.value;
  if (!root.is_object()) return Result::Failure(file + ": the file must hold one JSON object");
  if (!root.contains("Level") || !root.at("Level").is_object()) {
    return Result::Failure(file + ": Level is missing");
  }
  if (!root.contains("Pieces") || !root.at("Pieces").is_array()) {
    return Result::Failure(file + ": Pieces is missing (a list of pieces)");
  }

  LevelDocument doc;
  const Value& level = root.at("Level");
  Reader r(level, file + ": Level.");
  r.OnlyMembers({"Id", "Version", "FinishLine", "EndGame", "MoverList", "RotaterList"});
  r.Int("Id", doc.Id, true);
  r.Int("Version", doc.Version, false);
  // FinishLine is read by hand because it has two forms: a string is the name of a piece, looked
  // up later, and [x, y] is a point kept in FinishLinePoint.
  if (r.ok()) {
    if (!level.contains("FinishLine") || level.at("FinishLine").is_null()) {
      r.Fail("FinishLine is missing");
    } else if (level.at("FinishLine").is_string()) {
      doc.FinishLineName = level.at("FinishLine").get<std::string>();
    } else {
      Vector2 point;
      if (r.Point(level.at("FinishLine"), point, "FinishLine")) doc.FinishLinePoint = point;
    }
  }
  r.String("EndGame", doc.EndGame, false);
  if (!r.ok()) return Result::Failure(r.error());
  std::string error;
  if (!ParseNameList(level, "MoverList", file, doc.MoverList, error)) return Result::Failure(error);
  if (!ParseNameList(level, "RotaterList", file, doc.RotaterList, error)) return Result::Failure(error);

  const Value& pieces = root.at("Pieces");
  std::map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    LevelPiece piece;
    if (!ParsePiece(pieces[i], i, file, piece, error)) return Result::Failure(error);
    const bool named = !piece.Name.empty();
    // Default names share one namespace with written ones. If piece 0 is named "Ground1" and piece
    // 1 is an unnamed Ground, the second also becomes "Ground1" and the file is refused.
    if (!named) piece.Name = LevelParser::DefaultName(piece.Kind, i);
    // emplace does not replace an existing entry, so on a clash the iterator still holds the index
    // of the earlier piece, which the message reports.
    auto [it, inserted] = byName.emplace(piece.Name, i);
    if (!inserted) {
      // The start of the message shows a name only if the file gave one; a generated name appears
      // just in the part about the clash.
      return Result::Failure(PieceWhere(file, i, named ? piece.Name : "") + "the name " + Quoted(piece.Name) +
                             " is already used by piece " + std::to_string(it->second));
    }
    doc.Pieces.push_back(std::move(piece));
  }

  // Indices in byName match doc.Pieces, because each pass of the loop either adds one piece or
  // returns. The pointers stay good as long as nothing is added to doc.Pieces, which is the case
  // from here on.
  auto findPiece = [&](const std::string& name) -> const LevelPiece* {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &doc.Pieces[it->second];
  };
  if (!doc.FinishLineName.empty() && findPiece(doc.FinishLineName) == nullptr) {
    return Result::Failure(file + ": Level.FinishLine names no piece: " + Quoted(doc.FinishLineName));
  }
  if (!doc.EndGame.empty() && findPiece(doc.EndGame) == nullptr) {
    return Result::Failure(file + ": Level.EndGame names no piece: " + Quoted(doc.EndGame));
  }
  // Returns an empty string when the list is fine or absent, otherwise the error. Entries have to
  // be of the right kind too: a Rotater named in MoverList is refused.
  auto checkList = [&](const std::optional<std::vector<std::string>>& list, const char* member, LevelPieceKind kind) {
    if (!list) return std::string();
    for (const std::string& name : *list) {
      const LevelPiece* piece = findPiece(name);
      if (piece == nullptr) return file + ": Level." + member + " names no piece: " + Quoted(name);
      if (piece->Kind != kind) {
        return file + ": Level." + member + ": piece " + Quoted(name) + " is a " +
               LevelParser::KindName(piece->Kind) + ", not a " + LevelParser::KindName(kind);
      }
    }
    return std::string();
  };
  if (std::string e = checkList(doc.MoverList, "MoverList", LevelPieceKind::Mover); !e.empty()) {
    return Result::Failure(e);
  }
  if (std::string e = checkList(doc.RotaterList, "RotaterList", LevelPieceKind::Rotater); !e.empty()) {
    return Result::Failure(e);
  }
  return Result::Success(std::move(doc));
}

}  // namespace

platform::IoResult<LevelDocument> LevelParser::Parse(std::string_view text, std::string_view fileName) {
  const std::string file(fileName.empty() ? std::string_view("level") : fileName);
  try {
    return ParseChecked(text, file);
  } catch (const std::exception&) {
    // Every member is type-checked before use; this only guards against a slip there.
    return platform::IoResult<LevelDocument>::Failure(file + ": the file could not be read as a level");
  }
}

// Returns a shared, read-only document, so calls with the same text on one thread can get the very
// same object. The key is the text alone, as fileName enters only error messages. Failures are not
// kept, so a bad text is parsed again and its error names the file of the current call.
platform::IoResult<std::shared_ptr<const LevelDocument>> LevelParser::ParseKept(std::string_view text,
                                                                                std::string_view fileName) {
  using Result = platform::IoResult<std::shared_ptr<const LevelDocument>>;
  struct Kept {
    std::string text;
    std::shared_ptr<const LevelDocument> document;
  };
  // Per thread, so the tool's parallel races share nothing; most recent first.
  constexpr std::size_t kKept = 4;
  thread_local std::vector<Kept> kept;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->text != text) continue;
    // Moves the hit to the front and shifts the ones before it back by one: A, B, C, D with a hit
    // on C becomes C, A, B, D. The iterator no longer points to the hit afterwards, hence front()
    // below.
    std::rotate(kept.begin(), it, it + 1);
    return Result::Success(kept.front().document);
  }
  platform::IoResult<LevelDocument> parsed = Parse(text, fileName);
  if (!parsed.ok()) return Result::Failure(std::move(parsed.error));
  auto document = std::make_shared<const LevelDocument>(std::move(parsed.value));
  // The last entry is the one unused for longest. Dropping it only gives up this store's share; a
  // caller still holding the document keeps it alive.
  if (kept.size() == kKept) kept.pop_back();
  kept.insert(kept.begin(), Kept{std::string(text), document});
  return Result::Success(std::move(document));
}

std::string LevelParser::ToJson(const LevelDocument& doc) {
  Value level = Value::object();
  level["Id"] = doc.Id;
  level["Version"] = doc.Version;
  // The point wins over the name if a document holds both, as the file has one member for either.
  if (doc.FinishLinePoint) {
    level["FinishLine"] = PointValue(*doc.FinishLinePoint);
  } else {
    level["FinishLine"] = doc.FinishLineName;
  }
  if (!doc.EndGame.empty()) level["EndGame"] = doc.EndGame;
  // Tests whether the list is set, not whether it has entries, so an empty list is written as an
  // empty list and reads back as one.
  if (doc.MoverList) level["MoverList"] = *doc.MoverList;
  if (doc.RotaterList) level["RotaterList"] = *doc.RotaterList;

  // Friction and Bounciness are compared with the struct's own defaults. The plain literals
  // further down, such as 1 for Scale and Thickness, have to equal the defaults in LevelPiece and
  // LevelShape, because a member left out takes the default on reading.
  const LevelPiece defaults;
  Value pieces = Value::array();
  for (const LevelPiece& p : doc.Pieces) {
    Value v = Value::object();
    v["Kind"] = KindName(p.Kind);
    // The name is written even if it was generated, so reordering pieces in the written file does
    // not change what Level refers to.
    v["Name"] = p.Name;
    if (p.Position.z != 0) {
      v["Position"] = Value::array({Tidy(p.Position.x), Tidy(p.Position.y), Tidy(p.Position.z)});
    } else {
      v["Position"] = Value::array({Tidy(p.Position.x), Tidy(p.Position.y)});
    }
    if (p.Rotation != 0) v["Rotation"] = Tidy(p.Rotation);
    if (p.Scale != Vector2(1, 1)) v["Scale"] = PointValue(p.Scale);
    // A Tag on a kind that may not carry one is dropped, since Parse would refuse the whole file
    // over it.
    if (!p.Tag.empty() && MayRetag(p.Kind)) v["Tag"] = p.Tag;
    if (p.Shape) {
      const LevelShape& s = *p.Shape;
      Value shape = Value::object();
      shape["Type"] = ShapeTypeName(s.ShapeType);
      switch (s.ShapeType) {
        case LevelShape::Type::Box: shape["Size"] = PointValue(s.Size); break;
        case LevelShape::Type::Circle: shape["Radius"] = Tidy(s.Radius); break;
        case LevelShape::Type::Polygon:
        case LevelShape::Type::Chain: {
          Value points = Value::array();
          for (const Vector2& point : s.Points) points.push_back(PointValue(point));
          shape["Points"] = std::move(points);
          if (s.ShapeType == LevelShape::Type::Chain) {
            if (s.Loop) shape["Loop"] = true;
            if (s.Thickness != 1.0f) shape["Thickness"] = Tidy(s.Thickness);
          }
          break;
        }
      }
      // Offset belongs to Box and Circle only; ParseShape refuses it on a Polygon or Chain.
      if ((s.ShapeType == LevelShape::Type::Box || s.ShapeType == LevelShape::Type::Circle) &&
          s.Offset != Vector2(0, 0)) {
        shape["Offset"] = PointValue(s.Offset);
      }
      v["Shape"] = std::move(shape);
    }
    if (IsSolid(p.Kind)) {
      if (p.Friction != defaults.Friction) v["Friction"] = Tidy(p.Friction);
      if (p.Bounciness != defaults.Bounciness) v["Bounciness"] = Tidy(p.Bounciness);
    }
    if (p.Color) v["Color"] = HexColor(*p.Color);
    if (p.Depth) v["Depth"] = Tidy(*p.Depth);
    if (!p.Material.empty()) v["Material"] = p.Material;
    if (p.Hidden) v["Hidden"] = true;
    // Members that Parse requires, such as TargetPosition, Time and RotateSpeed, are written
    // unconditionally. Torque and the Box forces are written even at their defaults, so the file
    // shows the values in use.
    switch (p.Kind) {
      case LevelPieceKind::Mover:
        v["TargetPosition"] = PointValue(p.TargetPosition);
        v["Time"] = Tidy(p.Time);
        break;
      case LevelPieceKind::Rotater:
        v["RotateSpeed"] = Tidy(p.RotateSpeed);
        if (p.Limit != 0) v["Limit"] = p.Limit;
        break;
      case LevelPieceKind::CarRotater: v["Torque"] = Tidy(p.Torque); break;
      case LevelPieceKind::Box:
        v["MinForceX"] = Tidy(p.MinForceX);
        v["MaxForceX"] = Tidy(p.MaxForceX);
        v["MinForceY"] = Tidy(p.MinForceY);
        v["MaxForceY"] = Tidy(p.MaxForceY);
        v["ForceZ"] = Tidy(p.ForceZ);
        break;
      case LevelPieceKind::Effect:
        if (p.PlayOnStart) v["PlayOnStart"] = true;
        if (p.SelfDestruct) v["SelfDestruct"] = true;
        break;
      default: break;
    }
    pieces.push_back(std::move(v));
  }
  Value root = Value::object();
  root["Level"] = std::move(level);
  root["Pieces"] = std::move(pieces);
  return platform::Json::Dump(root, true);
}

}  // namespace orvane
