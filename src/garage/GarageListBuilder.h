#pragma once

#include <functional>
#include <vector>

#include "garage/CarTemplate.h"
#include "platform/core/MathTypes.h"

namespace orvane::platform {
class GameObject;
class Runtime;
}  // namespace orvane::platform

namespace orvane {

struct CarDesign;
class GarageElement;

// Builds the garage list: a vertically scrolling grid of cards, one GarageElement per car, each
// with the car's picture drawn from its design, its name and its state controls.
class GarageListBuilder {
 public:
  static constexpr int Columns = 2;
  static constexpr float CardHeight = 212.0f;
  static constexpr float Gap = 12.0f;

  using DesignLookup = std::function<const CarDesign*(int carId)>;

  // Fills `area` with the scrolling list; returns the entries in car order.
  static std::vector<GarageElement*> Build(platform::Runtime& runtime, platform::GameObject& area,
                                           const std::vector<CarTemplate>& cars, const DesignLookup& designOf);
  // A side view of the car from flat shapes, fitted into `frame` (children of it).
  static void BuildCarPicture(platform::Runtime& runtime, platform::GameObject& frame, const CarDesign& design,
                              platform::Vector2 frameSize);
};

}  // namespace orvane
