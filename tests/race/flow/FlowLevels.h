#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orvane::test {

// Small tracks a held finger finishes, with known pickups: level 1 is flat with three coins on
// the road, level 2 has an accelerator, a key on a gentle hill and two coins, level 3 a crate,
// two coins over a hill and a rotating and a moving platform above the road. Every other number
// up to the last level is a flat road with a finish line (FlatLevel).
inline constexpr std::array<std::string_view, 3> FlowLevels = {
    R"json({
  "Level": {"Id": 1, "Version": 1, "FinishLine": "Finish"},
  "Pieces": [
    {"Kind": "Ground", "Name": "Road", "Position": [30, -1], "Shape": {"Type": "Box", "Size": [84, 2]}, "Material": "Road"},
    {"Kind": "Gold", "Name": "Gold1", "Position": [10, 0.8]},
    {"Kind": "Gold", "Name": "Gold2", "Position": [14, 0.8]},
    {"Kind": "Gold", "Name": "Gold3", "Position": [18, 0.8]},
    {"Kind": "Finish", "Name": "Finish", "Position": [40, 3], "Shape": {"Type": "Box", "Size": [1, 6]}}
  ]
})json",
    R"json({
  "Level": {"Id": 2, "Version": 1, "FinishLine": "Finish"},
  "Pieces": [
    {"Kind": "Ground", "Name": "Road", "Position": [0, 0], "Material": "Road",
     "Shape": {"Type": "Polygon", "Points": [[-12, 0], [14, 0], [26, 0.8], [34, 0.8], [46, 0], [80, 0], [80, -2], [-12, -2]]}},
    {"Kind": "Accelerator", "Name": "Boost", "Position": [6, 1], "Shape": {"Type": "Box", "Size": [2, 2]}},
    {"Kind": "Key", "Name": "Key", "Position": [30, 1.7]},
    {"Kind": "Gold", "Name": "Gold1", "Position": [50, 0.8]},
    {"Kind": "Gold", "Name": "Gold2", "Position": [53, 0.8]},
    {"Kind": "Finish", "Name": "Finish", "Position": [62, 3], "Shape": {"Type": "Box", "Size": [1, 6]}}
  ]
})json",
    R"json({
  "Level": {"Id": 3, "Version": 1, "FinishLine": "Finish"},
  "Pieces": [
    {"Kind": "Ground", "Name": "Road", "Position": [0, 0], "Material": "Road",
     "Shape": {"Type": "Polygon", "Points": [[-12, 0], [20, 0], [34, 1], [42, 1], [56, 0], [96, 0], [96, -2], [-12, -2]]}},
    {"Kind": "Box", "Name": "Crate", "Position": [12, 0.5]},
    {"Kind": "Gold", "Name": "Gold1", "Position": [37, 1.8]},
    {"Kind": "Gold", "Name": "Gold2", "Position": [40, 1.8]},
    {"Kind": "Rotater", "Name": "Spinner", "Position": [64, 7], "RotateSpeed": 90,
     "Shape": {"Type": "Box", "Size": [3, 0.3]}},
    {"Kind": "Mover", "Name": "Lift", "Position": [72, 6], "TargetPosition": [72, 8], "Time": 1.5,
     "Shape": {"Type": "Box", "Size": [2, 0.3]}},
    {"Kind": "Finish", "Name": "Finish", "Position": [80, 3], "Shape": {"Type": "Box", "Size": [1, 6]}}
  ]
})json",
};

inline std::string FlatLevel(int id) {
  return R"json({"Level": {"Id": )json" + std::to_string(id) + R"json(, "Version": 1, "FinishLine": "Finish"},
  "Pieces": [
    {"Kind": "Ground", "Name": "Road", "Position": [90, -1], "Shape": {"Type": "Box", "Size": [240, 2]}, "Material": "Road"},
    {"Kind": "Finish", "Name": "Finish", "Position": [60, 2.5], "Shape": {"Type": "Box", "Size": [1, 5]}}
  ]
})json";
}

}  // namespace orvane::test
