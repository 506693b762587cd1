#pragma once

namespace orvane::platform {

// How a looping tween goes round again.
enum class LoopType {
  Restart,      // replays start -> end; the value jumps back to the start at each wrap
  Yoyo,         // every other loop plays the same curve backwards (time mirrored)
  Incremental,  // each loop continues from where the previous one ended
};

}  // namespace orvane::platform
