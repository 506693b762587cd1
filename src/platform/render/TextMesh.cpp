/*
 * Derives a line's world height; the defaults give 1 x 13 x 0.1 = 1.3.
 */
#include "platform/render/TextMesh.h"

namespace orvane::platform {

float TextMesh::lineHeight() const {
  const int size = _fontSize > 0 ? _fontSize : DefaultFontSize;
  return _characterSize * static_cast<float>(size) * 0.1f;
}

}  // namespace orvane::platform
