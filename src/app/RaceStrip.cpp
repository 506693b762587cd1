/*
 * Joins the kept moment pictures into one: the strip is first filled with the gap colour, then
 * each frame is copied row by row over its own slot, so a slot that gets no copy shows plain gap
 * colour.
 */
#include "app/RaceStrip.h"

#include <algorithm>
#include <cstring>

namespace orvane::app {

render::Picture RaceStrip::Compose() const {
  const auto first = std::find_if(_frames.begin(), _frames.end(), [](const auto& f) { return !f.empty(); });
  if (first == _frames.end()) return {};
  const int w = first->width, h = first->height;
  const int count = static_cast<int>(_frames.size());
  render::Picture strip;
  strip.width = count * w + (count - 1) * Gap;
  strip.height = h;
  strip.rgba.resize(static_cast<std::size_t>(strip.width) * static_cast<std::size_t>(h) * 4);
  // Shifted out from the top byte down, so memory holds 14, 18, 30, ff (hex) as red, green, blue,
  // alpha on any byte order.
  const std::uint8_t gap[4] = {static_cast<std::uint8_t>(GapRgba >> 24), static_cast<std::uint8_t>(GapRgba >> 16),
                               static_cast<std::uint8_t>(GapRgba >> 8), static_cast<std::uint8_t>(GapRgba)};
  for (std::size_t i = 0; i < strip.rgba.size(); i += 4) std::memcpy(&strip.rgba[i], gap, 4);
  for (int i = 0; i < count; ++i) {
    const render::Picture& frame = _frames[static_cast<std::size_t>(i)];
    // A frame of another size (the window was resized) is left out rather than misdrawn.
    if (frame.width != w || frame.height != h) continue;
    // In bytes: with w = 100, slot 2 starts at pixel 2 * 112 = 224, byte 896 of each row.
    const std::size_t left = static_cast<std::size_t>(i * (w + Gap)) * 4;
    for (int y = 0; y < h; ++y) {
      std::memcpy(&strip.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(strip.width) * 4 + left],
                  &frame.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4],
                  static_cast<std::size_t>(w) * 4);
    }
  }
  return strip;
}

}  // namespace orvane::app
