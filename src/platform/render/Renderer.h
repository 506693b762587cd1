#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace orvane::platform {

class Material;

// Base of everything the front end draws in the world. Disabling the component hides it.
class Renderer : public Component {
 public:
  const std::shared_ptr<Material>& material() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
  // Among transparent things drawn at about the same depth, higher goes on top.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  // Active in the hierarchy and enabled.
  bool visible() const { return isActiveAndEnabled(); }

 private:
  std::shared_ptr<Material> _material;
  int _sortingOrder = 0;
};

}  // namespace orvane::platform
