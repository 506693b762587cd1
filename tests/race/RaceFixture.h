#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/io/MemoryPreferenceBackend.h"
#include "platform/io/PreferenceStore.h"
#include "platform/physics/Rigidbody2D.h"
#include "profile/ConfigController.h"
#include "race/Car.h"
#include "race/Level.h"
#include "race/LevelLoader.h"
#include "scenes/CarTemplates.h"
#include "support/fakes/FakeAudioDevice.h"

namespace orvane::racetest {

// A real runtime on the fixed 0.02 s step with one display frame per step, the real car templates
// and the level loader. Tracks come from tests/race/fixtures. Tests that try several set-ups make
// one world per case.
class RaceWorld {
 public:
  static constexpr float h = 0.02f;

  RaceWorld() {
    runtime.log().SetSink([this](platform::LogLevel level, std::string_view line) {
      if (level != platform::LogLevel::Debug) logged.emplace_back(line);
    });
    audio = &runtime.Set<platform::IAudioDevice>(std::make_unique<fakes::FakeAudioDevice>());
    runtime.Frame(0);  // the first frame has no delta
  }

  virtual ~RaceWorld() {
    runtime.Quit();
    ControllerManager::Instance = nullptr;
  }

  // A service hub with the configuration and the garage, so cars take their stats from the real
  // tables (car list replaced when given).
  ConfigController& UseHub(const std::vector<CarConfigDTO>& cars = {}) {
    runtime.Set<platform::PreferenceStore>(std::make_unique<platform::PreferenceStore>(
        std::make_shared<platform::MemoryPreferenceBackend>()));
    ConfigController* config = nullptr;
    {
      platform::Runtime::ConstructionScope scope(runtime);
      platform::GameObject* hubObject = runtime.CreateObject("Hub");
      config = &hubObject->AddComponent<ConfigController>();
      auto& garage = hubObject->AddComponent<GarageController>();
      auto& hub = hubObject->AddComponent<ControllerManager>();
      hub.ConfigController = config;
      hub.GarageController = &garage;
    }
    runtime.log().SetEnabled(true);
    if (!cars.empty()) config->SetConfigDictionary(GameConfigDTO{ConfigController::DefaultArenaConfigs(), cars});
    return *config;
  }

  platform::PhysicsWorld& world() { return runtime.Get<platform::PhysicsWorld>(); }

  // One frame holding exactly one physics step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      runtime.Frame(0.02);
      audio->Advance(0.02f);
    }
  }

  static std::string FixtureText(const std::string& name) {
    std::ifstream in(std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/race/fixtures" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Level& LoadTrack(const std::string& name) {
    LevelLoadResult result = LevelLoader::LoadText(runtime, FixtureText(name), name);
    EXPECT_TRUE(result.ok()) << result.error;
    if (!result.ok()) throw std::runtime_error(result.error);
    return *result.level;
  }

  // Car 0 (the weakest) unless told otherwise, with the level-1 stats of the tables unless told.
  Car& MakeCar(const platform::Vector2& position, float angle = 0, int carId = 0) {
    const CarDesign* design = CarTemplates::Design(carId);
    platform::GameObject* object = runtime.Instantiate(CarTemplates::MakeTemplate(*design),
                                                       platform::Vector3(position, 0),
                                                       platform::Rotation::FromAngleZ(angle));
    return *object->GetComponent<Car>();
  }

  // Car 0 standing on the ground at x (ground top at y = 0), settled and ready to drive.
  Car& ReadyCar(float x = 0) {
    Car& car = MakeCar({x, RestHeight()});
    Step(10);
    return car;
  }

  static float RestHeight() {
    const CarDesign& d = *CarTemplates::Design(0);
    return d.WheelRadius - d.BackWheel.y + 0.005f;
  }

  bool Logged(std::string_view part) const {
    for (const auto& line : logged) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  platform::Runtime runtime;
  fakes::FakeAudioDevice* audio = nullptr;
  std::vector<std::string> logged;
};

class RaceFixture : public ::testing::Test, public RaceWorld {};

}  // namespace orvane::racetest
