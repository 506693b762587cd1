/*
 * Measures what it costs to build and sign a level-end request, with the hashing of such a body
 * alone as the yardstick. Both benchmarks set up their own BackendWorld, a runtime with fixed
 * settings and in-memory preferences, and call BuildLevelEndRequest with the same arguments. The
 * first calls it once before timing starts, so its loop only hashes; the second calls it in each
 * iteration.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "platform/io/Sha256Hasher.h"
#include "profile/UserController.h"

namespace {

using namespace orvane;

// A hub with the player and network controllers; nothing is sent.
class BackendWorld {
 public:
  BackendWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
    // mkdtemp rewrites the X's in place, so the pattern has to be a writable buffer. If it fails,
    // _dir stays empty and the destructor skips the removal.
    if (::mkdtemp(pattern.data()) != nullptr) _dir = pattern;
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{{}, _dir});
    runtime->log().SetEnabled(false);
    auto settings = std::make_unique<platform::Settings>();
    (void)settings->LoadText(
        R"({"HashPrefix":"Benchpf","RecordSalt":"Benchsalt","ServerUrl":"https://backend.invalid/pelta/"})");
    runtime->Set<platform::Settings>(std::move(settings));
    runtime->Set<platform::PreferenceStore>(std::make_unique<platform::PreferenceStore>(platform::PreferenceStore::InMemory()));
    {
      platform::Runtime::ConstructionScope scope(*runtime);
      platform::GameObject* hub = runtime->CreateObject("ControllerManager");
      manager = &hub->AddComponent<ControllerManager>();
      manager->UserController = &hub->AddComponent<UserController>();
      manager->NetworkController = &hub->AddComponent<NetworkController>();
    }
    manager->UserController->InitUser({});
  }
  ~BackendWorld() {
    // The runtime goes first, while Instance and the folder are still there. Clearing Instance
    // afterwards keeps a later world from seeing a manager that belonged to this runtime.
    runtime.reset();
    ControllerManager::Instance = nullptr;
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
  }

  std::unique_ptr<platform::Runtime> runtime;
  ControllerManager* manager = nullptr;

 private:
  std::filesystem::path _dir;
};

// Baseline: one SHA-256 of a level-end body with a reused hasher.
void BM_BackendBareSha256OfLevelEndBody(benchmark::State& state) {
  BackendWorld world;
  const platform::HttpRequest sample = world.manager->NetworkController->BuildLevelEndRequest(87, 4, true);
  platform::Sha256Hasher hasher;
  for (auto _ : state) {
    hasher.Update("Benchpf1234567890");
    hasher.Update(sample.Body);
    benchmark::DoNotOptimize(hasher.FinishHex());
  }
  state.counters["body_bytes"] = static_cast<double>(sample.Body.size());
}
BENCHMARK(BM_BackendBareSha256OfLevelEndBody);

// Salt, record, JSON encoding, signature and headers of one level-end request.
void BM_BackendBuildAndSignLevelEnd(benchmark::State& state) {
  BackendWorld world;
  NetworkController& network = *world.manager->NetworkController;
  for (auto _ : state) benchmark::DoNotOptimize(network.BuildLevelEndRequest(87, 4, true));
}
BENCHMARK(BM_BackendBuildAndSignLevelEnd);

}  // namespace
