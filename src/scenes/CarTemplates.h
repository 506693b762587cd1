#pragma once

#include <string>
#include <vector>

#include "garage/CarTemplate.h"
#include "platform/core/Template.h"
#include "race/CarDesign.h"

namespace orvane {

// The game's cars: 28 designs, ids 0..27 in garage order, each turned into an object template
// named "Car<id>" that builds a ready car (body, colliders, roof sensor, stuck detector, effects
// and engine sound).
class CarTemplates {
 public:
  static constexpr int CarCount = 28;

  // Car i at index i.
  static const std::vector<CarDesign>& Designs();
  // Null for an id that names no car.
  static const CarDesign* Design(int carId);
  static std::string TemplateName(int carId);
  static platform::Template MakeTemplate(const CarDesign& design);
  // The garage's car list, in id order.
  static std::vector<CarTemplate> CarList();
  // Registers every car template and the rotation bonus label template.
  static void Register(platform::TemplateRegistry& registry);
};

}  // namespace orvane
