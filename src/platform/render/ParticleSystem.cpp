/*
 * Simulates a particle effect: Update scales the frame's delta and hands it to Advance, which ages
 * and moves live particles, removes dead ones, then emits new ones through Emit, EmitBursts and
 * EmitOne. Play only sets flags and timers; particles from it first appear in a later Advance. The
 * random draws share one generator state, so adding or reordering a draw changes the later
 * sequence for a given seed. Stored positions may be local or world, and WorldPosition hides the
 * difference.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"

namespace orvane::platform {

namespace {

constexpr float kTwoPi = 6.28318530717958f;
constexpr float kDegToRad = 0.0174532925f;
const Vector3 kGravity(0.0f, -9.81f, 0.0f);

Color LerpColor(const Color& a, const Color& b, float t) { return Lerp(a, b, t); }

Color Multiply(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void ParticleSystem::Awake() {
  SetRandomSeed(static_cast<std::uint32_t>(gameObject().instanceId() * 2654435761ull) ^ 0x9E3779B9u);
}

// Zero is replaced because xorshift maps a zero state to zero, and the generator would then return
// 0 for ever.
void ParticleSystem::SetRandomSeed(std::uint32_t seed) { _random = seed != 0 ? seed : 0x9E3779B9u; }

float ParticleSystem::Random01() {
  // xorshift32: cheap, and separate from the game's generator so effects never shift it.
  _random ^= _random << 13;
  _random ^= _random >> 17;
  _random ^= _random << 5;
  // The top 24 bits fit a float exactly, so dividing by 2^24 yields 0 up to but never reaching 1.
  return static_cast<float>(_random >> 8) / 16777216.0f;
}

void ParticleSystem::OnEnable() {
  if (_main.playOnAwake) Play(false);
}

// Resetting _playing matters for the next OnEnable, as Play skips a system that still counts as
// playing.
void ParticleSystem::OnDisable() {
  _particles.clear();
  _playing = false;
  _emitting = false;
}

void ParticleSystem::Update() {
  const Time& time = runtime().time();
  const float dt = _main.useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
  Advance(dt * _main.simulationSpeed);
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
  std::vector<ParticleSystem*> out{this};
  if (!withChildren) return out;
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>()) {
    if (ps != this) out.push_back(ps);
  }
  return out;
}

// A system already playing is left alone, so repeated calls don't restart its cycle or delay.
// Particles left from an earlier run stay alive.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Targets(withChildren)) {
    if (ps->_playing) continue;
    ps->_playing = true;
    ps->_emitting = true;
    ps->_time = 0.0f;
    ps->_emitCarry = 0.0f;
    ps->_delayLeft = std::max(0.0f, ps->_main.startDelay.Lerp(ps->Random01()));
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* ps : Targets(withChildren)) {
    ps->_playing = false;
    ps->_emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->_particles.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Targets(withChildren)) ps->_particles.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// Each repeat fires in the step whose range (from, to] holds its time, so a time on a step border
// fires once. A burst at 0 with 3 cycles, 0.5 apart, in steps of 0.25, fires in the first, second
// and fourth steps.
void ParticleSystem::EmitBursts(float from, float to) {
  for (const ParticleBurst& burst : _emission.bursts) {
    for (int c = 0; c < std::max(1, burst.cycles); ++c) {
      const float t = burst.time + static_cast<float>(c) * burst.interval;
      // The first step of a cycle includes its start (from == 0).
      const bool after = from == 0.0f ? t >= from : t > from;
      if (after && t <= to) Emit(burst.count);
    }
  }
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(_particles.size()) >= std::max(0, _main.maxParticles)) return;
  Vector3 position(0.0f);
  Vector3 direction(0.0f, 0.0f, 1.0f);
  if (_shape.enabled) {
    const float thickness = std::clamp(_shape.radiusThickness, 0.0f, 1.0f);
    auto discRadius = [&]() {
      // The square root spreads points evenly by area. Thickness 0.5 gives inner 0.25, so radii
      // run from 0.5 to 1 times the full radius; thickness 0 pins them to the rim.
      const float inner = (1.0f - thickness) * (1.0f - thickness);
      return _shape.radius * std::sqrt(inner + (1.0f - inner) * Random01());
    };
    auto unitSphere = [&]() {
      const float z = 2.0f * Random01() - 1.0f;
      const float phi = kTwoPi * Random01();
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      return Vector3(r * std::cos(phi), r * std::sin(phi), z);
    };
    switch (_shape.shape) {
      case ParticleShape::Cone: {
        const float spread = std::tan(std::clamp(_shape.angle, 0.0f, 89.0f) * kDegToRad);
        const float theta = kTwoPi * Random01();
        if (_shape.radius > 0.0f) {
          const float r = discRadius();
          position = Vector3(r * std::cos(theta), r * std::sin(theta), 0.0f);
          // Tilt grows with distance from the axis: the centre flies straight and the rim at the
          // full angle. At 45 degrees, spread is 1, and halfway out the tilt is 0.5, about 27
          // degrees.
          const float tilt = spread * r / _shape.radius;
          direction = glm::normalize(Vector3(std::cos(theta) * tilt, std::sin(theta) * tilt, 1.0f));
        } else {
          const float tilt = spread * std::sqrt(Random01());
          direction = glm::normalize(Vector3(std::cos(theta) * tilt, std::sin(theta) * tilt, 1.0f));
        }
        break;
      }
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        Vector3 d = unitSphere();
        if (_shape.shape == ParticleShape::Hemisphere) d.z = std::fabs(d.z);
        const float inner = std::pow(1.0f - thickness, 3.0f);
        const float r = _shape.radius * std::cbrt(inner + (1.0f - inner) * Random01());
        position = d * r;
        direction = d;
        break;
      }
      case ParticleShape::Box:
        position = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * _shape.boxSize;
        break;
      case ParticleShape::Circle: {
        const float theta = kTwoPi * Random01();
        const float r = discRadius();
        position = Vector3(r * std::cos(theta), r * std::sin(theta), 0.0f);
        direction = Vector3(std::cos(theta), std::sin(theta), 0.0f);
        break;
      }
    }
    const Quaternion q = Rotation::Euler(_shape.rotation);
    position = _shape.position + q * position;
    direction = q * direction;
  }

  Particle p;
  // The floor keeps the age / lifetime divisions in CurrentColor and CurrentSize away from zero.
  p.lifetime = std::max(1e-4f, _main.startLifetime.Lerp(Random01()));
  p.startSize = _main.startSize.Lerp(Random01());
  p.rotation = _main.startRotation.Lerp(Random01());
  p.startColor = LerpColor(_main.startColor.min, _main.startColor.max, Random01());
  const float speed = _main.startSpeed.Lerp(Random01());
  // World particles are converted once at birth and no longer follow the object; local ones stay
  // relative to it and move with it.
  if (_main.simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(position);
    p.velocity = transform().TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  _particles.push_back(p);
}

void ParticleSystem::Advance(float dt) {
  if (!(dt > 0.0f)) return;
  // Stopped with nothing left in the air: nothing below would change (a level has dozens of these).
  if (!_playing && _particles.empty()) return;

  // Move what is alive first, so newborns start at their birth place.
  Vector3 gravity = kGravity * _main.gravityModifier;
  // Local velocities need gravity in local axes, or a rotated object would make particles fall
  // sideways.
  if (_main.simulationSpace == ParticleSimulationSpace::Local && gravity != Vector3(0.0f)) {
    gravity = transform().InverseTransformDirection(gravity);
  }
  // This factor stays between 0 and 1 however long the step: drag 4 with dt 0.5 gives a third,
  // where 1 - drag * dt would give -1 and reverse the motion.
  const float damping = _main.drag > 0.0f ? 1.0f / (1.0f + _main.drag * dt) : 1.0f;
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * damping;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles for this step's
  // newborns.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_playing && _emitting) {
    float left = dt;
    if (_delayLeft > 0.0f) {
      const float used = std::min(left, _delayLeft);
      _delayLeft -= used;
      left -= used;
    }
    const float duration = std::max(1e-3f, _main.duration);
    // A long step is cut at each cycle end so the next cycle starts on time: with duration 5 and
    // _time 4.75, a dt of 0.5 becomes two pieces of 0.25.
    while (left > 0.0f && _emitting) {
      const float step = std::min(left, duration - _time);
      if (_emission.enabled) {
        // Fractions of a particle carry over: 10 per second at 0.02 s adds 0.2 a step, so one is
        // born every fifth step.
        _emitCarry += std::max(0.0f, _emission.rateOverTime.Lerp(Random01())) * step;
        // A hair of slack so 10 per second over 50 steps of 0.02 s makes 10, not 9.
        const int n = static_cast<int>(std::min(_emitCarry + 1e-4f, 1e6f));
        _emitCarry -= static_cast<float>(n);
        Emit(n);
        EmitBursts(_time, _time + step);
      }
      _time += step;
      left -= step;
      if (_time >= duration - 1e-6f) {
        if (_main.looping) {
          _time = 0.0f;
        } else {
          _emitting = false;
        }
      }
    }
  }
  // Reached once the last particle of a finished one-shot dies; a looping system keeps _emitting
  // set.
  if (_playing && !_emitting && _particles.empty()) _playing = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (_main.simulationSpace == ParticleSimulationSpace::World) return p.position;
  return transform().TransformPoint(p.position);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  if (!_lifetime.colorEnabled) return p.startColor;
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return Multiply(p.startColor, LerpColor(_lifetime.colorStart, _lifetime.colorEnd, t));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!_lifetime.sizeEnabled) return p.startSize;
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.startSize * (_lifetime.sizeStart + (_lifetime.sizeEnd - _lifetime.sizeStart) * t);
}

}  // namespace orvane::platform
