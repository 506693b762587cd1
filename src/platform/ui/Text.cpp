/*
 * Keeps the best-fit range valid: sizes (0, -5) are stored as 1 to 1.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace orvane::platform {

void Text::SetBestFit(bool bestFit, int minSize, int maxSize) {
  _bestFit = bestFit;
  _bestFitMin = std::max(1, minSize);
  _bestFitMax = std::max(_bestFitMin, maxSize);
}

}  // namespace orvane::platform
