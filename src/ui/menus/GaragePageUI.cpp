/*
 * Passes a garage refresh on to each list entry, skipping null slots.
 */
#include "ui/menus/GaragePageUI.h"

#include "garage/GarageElement.h"

namespace orvane {

void GaragePageUI::RefreshGarage() {
  for (GarageElement* element : GarageElements) {
    if (element != nullptr) element->Refresh();
  }
}

}  // namespace orvane
