#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace orvane::platform {

// A value drawn uniformly between two constants (equal bounds = a constant).
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads naturally
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Lerp(float t) const { return min + (max - min) * t; }
};

struct ColorRange {
  Color min = Color::White();
  Color max = Color::White();
  ColorRange() = default;
  ColorRange(Color value) : min(value), max(value) {}  // NOLINT
  ColorRange(Color lo, Color hi) : min(lo), max(hi) {}
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere, Hemisphere, Box, Circle };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

// The system as a whole.
struct ParticleMainSettings {
  float duration = 5.0f;
  bool looping = true;
  FloatRange startDelay{0.0f};
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  FloatRange startRotation{0.0f};  // degrees, about the view axis
  ColorRange startColor{Color::White()};
  float gravityModifier = 0.0f;  // x world gravity (0, -9.81, 0)
  float drag = 0.0f;             // velocity *= 1 / (1 + drag dt) each step
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
};

struct ParticleEmissionSettings {
  bool enabled = true;
  FloatRange rateOverTime{10.0f};  // particles per second
  std::vector<ParticleBurst> bursts;
};

// Where particles are born and which way they fly; the shape opens along local +z.
struct ParticleShapeSettings {
  bool enabled = true;
  ParticleShape shape = ParticleShape::Cone;
  float angle = 25.0f;  // cone half-angle, degrees
  float radius = 1.0f;
  float radiusThickness = 1.0f;  // 0 = emit from the rim/surface only, 1 = the whole volume
  Vector3 boxSize{1.0f, 1.0f, 1.0f};
  Vector3 position{0.0f, 0.0f, 0.0f};
  Vector3 rotation{0.0f, 0.0f, 0.0f};  // euler degrees
};

// Colour and size multipliers running linearly from birth to death.
struct ParticleLifetimeSettings {
  bool colorEnabled = false;
  Color colorStart = Color::White();
  Color colorEnd = Color::White();
  bool sizeEnabled = false;
  float sizeStart = 1.0f;
  float sizeEnd = 1.0f;
};

struct Particle {
  Vector3 position{0.0f, 0.0f, 0.0f};  // in the simulation space
  Vector3 velocity{0.0f, 0.0f, 0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  float rotation = 0.0f;
  Color startColor = Color::White();
};

// A particle effect: data the front end draws as coloured, camera-facing squares, simulated
// here each frame. Play, Stop and Clear reach the systems of active children too unless told
// not to. A non-looping system stops emitting after `duration` and stops playing once its last
// particle died. Deactivating the object clears the particles; playOnAwake plays again each
// time the object becomes active. Random draws come from the system's own generator (seeded
// per instance, or by SetRandomSeed), never from the game's.
class ParticleSystem : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  ParticleMainSettings& main() { return _main; }
  const ParticleMainSettings& main() const { return _main; }
  ParticleEmissionSettings& emission() { return _emission; }
  const ParticleEmissionSettings& emission() const { return _emission; }
  ParticleShapeSettings& shape() { return _shape; }
  const ParticleShapeSettings& shape() const { return _shape; }
  ParticleLifetimeSettings& overLifetime() { return _lifetime; }
  const ParticleLifetimeSettings& overLifetime() const { return _lifetime; }
  // Picture for the squares; empty = plain colour.
  const std::string& texture() const { return _texture; }
  void SetTexture(std::string id) { _texture = std::move(id); }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once (playing or not).
  void Emit(int count);
  // Advances the simulation; Update calls it with the frame's delta.
  void Advance(float dt);
  void SetRandomSeed(std::uint32_t seed);

  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _playing && _emitting; }
  bool isStopped() const { return !_playing && _particles.empty(); }
  // Playing or still holding particles.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }
  // Seconds into the current cycle.
  float time() const { return _time; }

  // For drawing: world position, colour and size of a particle now.
  Vector3 WorldPosition(const Particle& particle) const;
  Color CurrentColor(const Particle& particle) const;
  float CurrentSize(const Particle& particle) const;

 private:
  std::vector<ParticleSystem*> Targets(bool withChildren);
  void EmitOne();
  void EmitBursts(float from, float to);
  float Random01();

  ParticleMainSettings _main;
  ParticleEmissionSettings _emission;
  ParticleShapeSettings _shape;
  ParticleLifetimeSettings _lifetime;
  std::string _texture;
  std::vector<Particle> _particles;
  bool _playing = false;
  bool _emitting = false;
  float _time = 0.0f;
  float _delayLeft = 0.0f;
  float _emitCarry = 0.0f;
  std::uint32_t _random = 0x9E3779B9u;
};

}  // namespace orvane::platform
