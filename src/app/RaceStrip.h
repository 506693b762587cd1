#pragma once

#include <array>

#include "app/RaceMoments.h"
#include "app/gl/Picture.h"

namespace orvane::app {

// The five moments of a race side by side in one picture, in the order of RaceMoments.
class RaceStrip {
 public:
  static constexpr int Gap = 12;
  // Between the frames, and in place of a moment the race never had.
  static constexpr std::uint32_t GapRgba = 0x141830ffu;

  void Keep(RaceMoments::Moment moment, const render::Picture& picture) { _frames[moment] = picture; }
  bool Has(RaceMoments::Moment moment) const { return !_frames[moment].empty(); }

  // Frames are as large as the first one kept; empty when none was.
  render::Picture Compose() const;

 private:
  std::array<render::Picture, RaceMoments::MomentCount> _frames;
};

}  // namespace orvane::app
