#pragma once

namespace orvane::platform {

// Force: accumulated and integrated over the next physics step only (dv = F * h / m).
// Impulse: changes the velocity at once (dv = J / m).
enum class ForceMode2D { Force, Impulse };

}  // namespace orvane::platform
