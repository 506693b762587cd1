#include <benchmark/benchmark.h>
#include <stdlib.h>


#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "BenchRatio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/io/Crypto.h"
#include "platform/io/Json.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Settings.h"
#include "platform/io/Sha256Hasher.h"
#include "profile/User.h"
#include "profile/UserController.h"

namespace {

using namespace orvane;

// A player a few hours in: the record as large as it usually gets.
void FillPlayer(UserController& user) {
  user.InitUser({});
  std::vector<int>& cars = user.GetCarInventory();
  for (int id = 1; id <= 12; ++id) cars.push_back(id);
  user.SetCarInventory(cars);
  user.SetGold(123456);
  user.SetLevel(87);
}

// A runtime with just the player controller on a store in a temporary folder.
class SaveWorld {
 public:
  explicit SaveWorld(bool onDisk) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) _dir = pattern;
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{{}, _dir});
    runtime->log().SetEnabled(false);
    auto settings = std::make_unique<platform::Settings>();
    (void)settings->LoadText(R"({"HashPrefix":"Benchpf","RecordSalt":"Benchsalt"})");
    runtime->Set<platform::Settings>(std::move(settings));
    prefs = &runtime->Set<platform::PreferenceStore>(std::make_unique<platform::PreferenceStore>(
        onDisk ? platform::PreferenceStore::OpenInDataDir(_dir) : platform::PreferenceStore::InMemory()));
    user = &runtime->CreateObject("Hub")->AddComponent<UserController>();
    FillPlayer(*user);
  }
  ~SaveWorld() {
    runtime.reset();
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
  }

  std::unique_ptr<platform::Runtime> runtime;
  platform::PreferenceStore* prefs = nullptr;
  UserController* user = nullptr;

 private:
  std::filesystem::path _dir;
};

// Baseline: one SHA-256 of the same JSON text with a reused hasher.
void BM_ProfileBareSha256OfRecord(benchmark::State& state) {
  SaveWorld world(false);
  const std::string json = world.prefs->GetString(UserController::CurrentUserKey);
  platform::Sha256Hasher hasher;
  for (auto _ : state) {
    hasher.Update("BenchpfBenchsalt");
    hasher.Update(json);
    benchmark::DoNotOptimize(hasher.FinishHex());
  }
  state.counters["json_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_ProfileBareSha256OfRecord);

// The JSON encoding alone, to show where a save's time goes.
void BM_ProfileRecordJsonEncode(benchmark::State& state) {
  SaveWorld world(false);
  const User record = platform::Json::FromJson<User>(world.prefs->GetString(UserController::CurrentUserKey)).value;
  for (auto _ : state) benchmark::DoNotOptimize(platform::Json::ToJson(record));
}
BENCHMARK(BM_ProfileRecordJsonEncode);

// Encode + hash + two store writes, no flush.
void BM_ProfileSaveCurrentUserStore(benchmark::State& state) {
  SaveWorld world(false);
  for (auto _ : state) world.user->SaveCurrentUser(false);
}
BENCHMARK(BM_ProfileSaveCurrentUserStore);

// Save and bare hash in alternating blocks of one run: the save may cost at most 3 hashes.
void BM_ProfileSaveRatio(benchmark::State& state) {
  SaveWorld world(false);
  const std::string json = world.prefs->GetString(UserController::CurrentUserKey);
  platform::Sha256Hasher hasher;
  bench::AlternatingRatio(
      state, 2000, 3.0, [&] { world.user->SaveCurrentUser(false); },
      [&] {
        hasher.Update("BenchpfBenchsalt");
        hasher.Update(json);
        benchmark::DoNotOptimize(hasher.FinishHex());
      });
}
BENCHMARK(BM_ProfileSaveRatio)->Iterations(50);

// The same plus the flush, on the in-memory backend (the flush's own bookkeeping only).
void BM_ProfileSaveCurrentUserFlushMemory(benchmark::State& state) {
  SaveWorld world(false);
  for (auto _ : state) world.user->SaveCurrentUser(true);
}
BENCHMARK(BM_ProfileSaveCurrentUserFlushMemory);

// The same plus the flush to the SQLite file, as the game does it.
void BM_ProfileSaveCurrentUserFlushSqlite(benchmark::State& state) {
  SaveWorld world(true);
  for (auto _ : state) world.user->SaveCurrentUser(true);
}
BENCHMARK(BM_ProfileSaveCurrentUserFlushSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
