#pragma once

namespace orvane::platform {

// How a push on a debris body is read: Force and Acceleration act over the next step (Force is
// divided by the mass), Impulse and VelocityChange change the velocity at once.
enum class ForceMode3D { Force, Acceleration, Impulse, VelocityChange };

}  // namespace orvane::platform
