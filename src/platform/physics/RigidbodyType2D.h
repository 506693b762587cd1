#pragma once

namespace orvane::platform {

// Dynamic bodies are fully simulated; kinematic ones move only by their velocity or by
// MovePosition/MoveRotation and push dynamic bodies as if infinitely heavy; static ones never move.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

}  // namespace orvane::platform
