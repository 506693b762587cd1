#pragma once

namespace orvane::platform {

// The named feedback kinds a phone's haptic engine offers.
enum class HapticKind { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

}  // namespace orvane::platform
