/*
 * Runs the car's driving rules. Collision callbacks keep _touchGroundCount, and FixedUpdate reads
 * it to run HandleInput first and then either the ground or the air rules. _inputBlocked gates
 * driving and exploding: it is set until StartCar or a respawn clears it, and an explosion or the
 * finish sets it again. _isAccelerating links the drive force with the engine sound, so the order
 * in which it is read and changed matters. Awake must come first, as it finds the body and records
 * the start pose; results leave through the events.
 */
#include "race/Car.h"

#include <algorithm>
#include <cmath>

#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "race/AudioSource.h"
#include "race/CarStuckDetector.h"
#include "race/FinishPoint.h"
#include "race/RotateCountText.h"

namespace orvane {

using namespace platform;

namespace {

Vector2 Flat(const Vector3& v) { return Vector2(v.x, v.y); }

}  // namespace

// ---- creation ------------------------------------------------------------------------------------

void Car::Awake() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _configController = hub->ConfigController;
    _userController = hub->UserController;
    _garageController = hub->GarageController;
  }
  _body = GetComponent<Rigidbody2D>();
  if (_body == nullptr) runtime().log().Error("Car '" + gameObject().name() + "' has no Rigidbody2D");
  if (CarStuckDetector) CarStuckDetector->OnStuckDetected.Add(this, &Car::ExplodeCar);

  // One label made now, so the first rotation of a race creates nothing.
  if (RotateCountTextTemplate.build) {
    ObjectPool& pool = runtime().Get<ObjectPool>();
    pool.Despawn(pool.Spawn(RotateCountTextTemplate));
  }
  if (_body) _body->SetCenterOfMass(Vector2(0, 0));
  // The pose in the scene is the default respawn pose. SetStartPosition can later replace the
  // position, but the rotation recorded here stays.
  _startPosition = Flat(transform().position());
  _startRotation = transform().rotation();
}

void Car::Start() {
  // Without the services the car keeps the stats it has, either the defaults or those given
  // through SetStats.
  if (_garageController == nullptr || _configController == nullptr) return;
  const CarConfigDTO levels = _garageController->GetCarConfig(CarId);
  std::string error;
  if (std::optional<CarStats> stats = CarStats::FromConfig(*_configController, levels, &error)) {
    _stats = *stats;
  } else {
    // A broken configuration entry must not take the race down; the car drives on its defaults.
    runtime().log().Error("Car " + std::to_string(CarId) + ": " + error + "; keeping the default stats");
  }
}

void Car::OnDestroy() {
  // The detector holds a handler bound to this car, which must not outlive it.
  if (CarStuckDetector) CarStuckDetector->OnStuckDetected.Remove(this, &Car::ExplodeCar);
  // In a scene teardown the listeners may already be gone; a replacement car is pointless there.
  if (runtime().scenes().IsUnloading()) return;
  OnCarDestroyed.Raise();
}

void Car::SetStats(const CarStats& stats) { _stats = stats; }

// ---- operations ----------------------------------------------------------------------------------

void Car::SetAsMyCar(GamePlaySceneController*) {
  _isMyCar = true;
  if (CarStuckDetector) CarStuckDetector->Activate();
}

void Car::SetStartPosition(const Vector2& startPos) { _startPosition = startPos; }

void Car::FreezeCar(bool freeze) {
  if (_body) _body->SetIsKinematic(freeze);
}

void Car::StartCar() {
  // Consumed by the first unblocked HandleInput, which then returns without driving.
  _startTrigger = true;
  _inputBlocked = false;
}

void Car::InputDown() { _pressing = true; }

void Car::InputUp() {
  // Must come before _isAccelerating is cleared: StopEngineSound does nothing once the flag is
  // false, and the engine would keep sounding.
  StopEngineSound();
  _pressing = false;
  _isAccelerating = false;
}

void Car::ExplodeCar() {
  // Blocked input also means the car cannot explode, so one that is waiting for its start, has
  // finished or has already exploded ignores obstacles and the stuck detector.
  if (_inputBlocked) return;
  StopEngineSound();
  const Vector3 position = transform().position();
  if (ExplodeParticle) {
    ExplodeParticle->transform().SetPosition(position + Vector3(0, 1, 0));
    ExplodeParticle->Play(true);
  }
  AudioSource::PlayClipAtPoint(runtime(), ExplodeAudioClip, position, 1.0f);

  _inputBlocked = true;
  _isExploded = true;
  if (_body) _body->SetConstraints(RigidbodyConstraints2D::FreezeAll);
  if (BodyRenderer) BodyRenderer->SetActive(false);
  if (_body) {
    _body->SetVelocity(Vector2(0, 0));
    _body->SetAngularVelocity(0);
    _body->SetIsKinematic(true);
  }
  _rotateCount = 0;
  // Raised last, so listeners find the car already frozen, hidden and marked as exploded, and may
  // respawn it from the handler.
  OnCarExploded.Raise();
}

void Car::StopCar() {
  // A second finish contact raises no second event; Respawn clears the flag.
  if (_isFinished) return;
  StopEngineSound();
  _inputBlocked = true;
  _isFinished = true;
  OnLevelFinished.Raise();
}

void Car::Respawn() {
  // The ground count is not zeroed here: it follows the contacts exactly, and a contact that
  // outlives the teleport would otherwise never be counted again.
  _isFinished = false;
  _stepsSinceRespawn = 0;
  // Undoes the kinematic state that FreezeCar or ExplodeCar may have left; ResetPose lifts the
  // constraints.
  if (_body) _body->SetBodyType(RigidbodyType2D::Dynamic);
  ResetPose();
  if (ExhaustParticle) {
    // Off for one display frame, so its trail does not streak across the jump.
    ExhaustParticle->gameObject().SetActive(false);
    if (gameObject().activeInHierarchy()) StartRoutine(ReactivateExhaust());
  }
}

void Car::RespawnForDev() {
  if (_body) _body->SetBodyType(RigidbodyType2D::Dynamic);
  ResetPose();
}

void Car::ResetPose() {
  _isExploded = false;
  if (_body) {
    _body->SetConstraints(RigidbodyConstraints2D::None);
    transform().SetPosition(Vector3(_startPosition, 0));
    _body->SetPosition(_startPosition);
    _body->SetRotation(Rotation::AngleZ(_startRotation));
    _body->SetVelocity(Vector2(0, 0));
    _body->SetAngularVelocity(0);
  } else {
    transform().SetPosition(Vector3(_startPosition, 0));
    transform().SetRotation(_startRotation);
  }
  // Input opens here as well, so a respawned car can drive without a new StartCar.
  _inputBlocked = false;
  if (_body) _body->SetDrag(RespawnDrag);
  if (BodyRenderer) BodyRenderer->SetActive(true);
  _rotateCount = 0;
  deltaRotate = 0;
  // Identity, not the current rotation: the first airborne step afterwards adds the car's tilt
  // from upright, so a tilt of 15 degrees starts deltaRotate at 15.
  lastRotation = IdentityRotation();
}

Routine Car::ReactivateExhaust() {
  co_await NextFrame{};
  // Checked again, as the pointer may have changed during the frame of waiting.
  if (ExhaustParticle) ExhaustParticle->gameObject().SetActive(true);
}

// ---- physics step --------------------------------------------------------------------------------

void Car::FixedUpdate() {
  const int touchGroundCount = _touchGroundCount;
  // Input goes first, so HandleGround sees the _isAccelerating value of this same step.
  HandleInput(touchGroundCount);
  if (touchGroundCount >= 1) {
    HandleGround(touchGroundCount);
  } else {
    HandleAir();
  }
  ++_fixedFrameCount;
  ++_stepsSinceRespawn;
}

void Car::HandleInput(int touchGroundCount) {
  if (_inputBlocked) return;
  if (_startTrigger) {
    _startTrigger = false;
    return;
  }
  if (_pressing && touchGroundCount >= 1) {
    // The sound has to start before AddForce, which sets _isAccelerating; with the flag already
    // true StartEngineSound returns at once.
    StartEngineSound();
    AddForce(touchGroundCount);
    return;
  }
  // If the last ground step was 100, steps 101 to 105 only wait and the torque begins at 106.
  // During the wait _isAccelerating stays set, so a short hop does not restart the engine clip.
  if (_pressing && static_cast<float>(_fixedFrameCount) - _lastGroundFrame > RotateWaitFrame) {
    StopEngineSound();
    _isAccelerating = false;
    if (_body) _body->AddTorque(Torque, ForceMode2D::Force);
  }
  // Reached without a grounded press, so the exhaust stops as soon as the car leaves the ground,
  // even while the engine still sounds.
  StopExhaust();
}

void Car::AddForce(int touchGroundCount) {
  _isAccelerating = true;
  // Reported before the speed check, so the detector hears of a held drive even on steps that add
  // no force.
  if (CarStuckDetector) CarStuckDetector->ForceAdded();
  PlayExhaust();
  if (_body == nullptr) return;
  // Speed limits the drive and not the body: at or above it no force is added, but slopes and
  // accelerators can still carry the car faster.
  if (!(glm::length(_body->velocity()) < _stats.Speed)) return;
  // A level car is pushed along (1, 0) on one contact and (1, -1) on more; the forward part stays
  // the same.
  Vector2 direction = Flat(transform().right());
  // On two or more contacts part of the push goes into the ground, which keeps the car on it.
  if (touchGroundCount >= 2) direction -= Flat(transform().up());
  // The step length is part of the force: acceleration 1000 with a step of 0.02 gives 20. Changing
  // the physics rate therefore changes how hard the car pulls.
  _body->AddForce(direction * runtime().time().fixedDeltaTime() * _stats.Acceleration, ForceMode2D::Force);
}

void Car::HandleGround(int touchGroundCount) {
  if (_body) _body->SetGravityScale(GroundGravityScale);
  _lastGroundFrame = static_cast<float>(_fixedFrameCount);
  if (_isAccelerating && _body) {
    const Vector2 v = _body->velocity();
    // Worked out in the car's own axes, so that only the backward part is removed and the motion
    // along its up axis survives on a slope.
    const Vector3 local = transform().InverseTransformDirection(Vector3(v, 0));
    // Rolling back against the drive is cancelled while the player holds.
    if (local.x < 0) _body->SetVelocity(Flat(transform().TransformDirection(Vector3(0, local.y, 0))));
  }
  // Landing on two or more contacts ends the series of rotations. A touch with a single contact
  // leaves the count and the partial turn, so the next flight continues them.
  if (deltaRotate > 0 && touchGroundCount >= 2) {
    _rotateCount = 0;
    deltaRotate = 0;
    lastRotation = IdentityRotation();
  }
}

void Car::HandleAir() {
  if (_body) _body->SetGravityScale(AirGravityScale);
  const Quaternion current = transform().rotation();
  deltaRotate += Rotation::Angle(current, lastRotation);
  if (deltaRotate > RotationDegrees) {
    // Single precision on purpose: storage 2.26 banks 113 frames, not 112.
    const float product = _stats.BoostStorage * BoostFramesPerStorage;
    const int cap = static_cast<int>(std::floor(product));
    // With storage 2 the cap is 100, so 90 banked frames plus 25 become 100. A larger value given
    // through SetBoostFrame is cut to the cap as well.
    _boostFrame = std::min(cap, _boostFrame + BoostFramesPerRotation);
    _rotateCount += 1;
    // The excess carries over: a total of 356 counts one rotation and leaves 6 for the next.
    deltaRotate -= RotationDegrees;
    if (_isMyCar) {
      OnCarRotated.Raise();
      SpawnRotationLabel();
    }
  }
  lastRotation = current;
}

void Car::SpawnRotationLabel() {
  if (!RotateCountTextTemplate.build) return;
  GameObject* label = runtime().Get<ObjectPool>().Spawn(RotateCountTextTemplate);
  if (label == nullptr) return;
  if (auto* text = label->GetComponent<RotateCountText>()) {
    // The value grows with the series: the first rotation passes 10, the third 30.
    text->Init(_rotateCount * 10, Flat(transform().position()));
  }
}

// ---- engine sound --------------------------------------------------------------------------------

void Car::StartEngineSound() {
  // Called on each grounded step while the player holds, but the flag lets only the first one
  // through.
  if (_isAccelerating || AccelerateAudioSource == nullptr) return;
  AudioSource& source = *AccelerateAudioSource;
  float resumeTime = 0.0f;
  if (_audioAccelerateTween.IsPlaying() && _body && glm::length(_body->velocity()) > 1.0f) {
    // A press soon after a release picks the clip up where the release left it.
    resumeTime = std::max(0.0f, source.time() - _audioAccelerateTween.Elapsed());
  }
  // Killed after Elapsed has been read and before the new fade begins, so two tweens never write
  // the volume at once.
  _audioAccelerateTween.Kill();
  _audioPitchTween.Kill();
  // The fade-out lowers the pitch towards 0.5, so a new press has to restore it.
  source.SetPitch(1.0f);
  TweenManager& tweens = runtime().Get<TweenManager>();
  AudioSource* target = &source;
  _audioAccelerateTween = tweens
                              .To([target] { return target->volume(); }, [target](float v) { target->SetVolume(v); },
                                  1.0f, _audioInTime)
                              .SetEase(Ease::OutQuad)
                              .SetTarget(source);
  source.Play();
  source.SetTime(resumeTime);
}

void Car::StopEngineSound() {
  // Ignored unless accelerating, so repeated calls do not restart the fade. The source itself is
  // not stopped here, only faded to silence, which lets a quick new press pick the clip up.
  if (!_isAccelerating || AccelerateAudioSource == nullptr) return;
  AudioSource& source = *AccelerateAudioSource;
  _audioAccelerateTween.Kill();
  _audioPitchTween.Kill();
  TweenManager& tweens = runtime().Get<TweenManager>();
  AudioSource* target = &source;
  _audioAccelerateTween = tweens
                              .To([target] { return target->volume(); }, [target](float v) { target->SetVolume(v); },
                                  0.0f, _audioOutTime)
                              .SetEase(Ease::OutCubic)
                              .SetTarget(source);
  _audioPitchTween = tweens
                         .To([target] { return target->pitch(); }, [target](float v) { target->SetPitch(v); }, 0.5f,
                             _audioOutTime)
                         .SetEase(Ease::OutCubic)
                         .SetTarget(source);
}

// Asked every physics step; the exhaust has no particle systems under it, so its own state is
// the whole answer and a step that changes nothing walks nothing.
void Car::PlayExhaust() {
  if (ExhaustParticle && !ExhaustParticle->isPlaying()) ExhaustParticle->Play(true);
}

void Car::StopExhaust() {
  if (ExhaustParticle && ExhaustParticle->isPlaying()) ExhaustParticle->Stop(true);
}

// ---- contacts and zones --------------------------------------------------------------------------

void Car::OnCollisionEnter2D(const Collision2D& collision) {
  // Any collider counts as ground, obstacles included, and each enter is paired with an exit.
  ++_touchGroundCount;
  if (collision.collider && collision.collider->CompareTag("Obstacle")) ExplodeCar();
}

void Car::OnCollisionExit2D(const Collision2D&) {
  // Kept from going negative, as a count below zero would make the next real contact look like
  // air.
  if (_touchGroundCount > 0) --_touchGroundCount;
}

void Car::OnTriggerEnter2D(Collider2D& other) {
  if (other.CompareTag("Finish")) {
    StopCar();
    if (ConfettiParticle) ConfettiParticle->Play(true);
    if (_isMyCar) {
      // Other cars can finish and get their confetti, but only the player's car activates the
      // finish point.
      if (auto* finish = other.gameObject().GetComponentInParent<FinishPoint>()) finish->Activate();
    }
  } else if (other.CompareTag("Accelerator")) {
    // Overlapping zones act as one: entering a second while in the first raises the count to 2
    // without another push, and a new push needs the count back at 0.
    if (_touchAcceleratorCount == 0) {
      OnCarAccelerated.Raise();
      // One impulse along the car's nose, independent of its stats and of the speed limit in
      // AddForce.
      if (_body) _body->AddForce(Flat(transform().right()) * AcceleratorForce, ForceMode2D::Impulse);
      AudioSource::PlayClipAtPoint(runtime(), SpeedUpAudioClip, transform().position(), 1.0f);
    }
    ++_touchAcceleratorCount;
  }
}

void Car::OnTriggerExit2D(Collider2D& other) {
  if (other.CompareTag("Accelerator") && _touchAcceleratorCount > 0) --_touchAcceleratorCount;
}

}  // namespace orvane
