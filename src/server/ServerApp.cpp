#include "server/ServerApp.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "app/AssetLocator.h"
#include "platform/io/Crypto.h"
#include "platform/io/Settings.h"
#include "server/BackendHttpServer.h"
#include "server/BackendService.h"
#include "server/PostgresDatabase.h"
#include "server/ServerCertificate.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/Store.h"

namespace orvane::server {

namespace fs = std::filesystem;

namespace {

constexpr const char* AccountKeyFile = "account.key";
constexpr const char* SqliteFile = "orvane-server.sqlite";

int Fail(ServerLog& log, const std::string& why) {
  log.Error(why);
  return 1;
}

// The key account passwords are derived from: the AccountKey setting (ORVANE_ACCOUNTKEY) when
// set, so several processes agree; else DIR/account.key, made once with mode 0600.
std::optional<std::string> AccountKey(const platform::Settings& settings, const fs::path& dataDir, std::string& why) {
  std::string key = settings.GetString("AccountKey");
  if (!key.empty()) return key;
  const fs::path path = dataDir / AccountKeyFile;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    std::array<std::uint8_t, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
      why = "no random bytes for the account key";
      return std::nullopt;
    }
    const std::string hex = platform::Crypto::HexLower(bytes);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      const bool written = ::write(fd, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size());
      ::close(fd);
      if (!written) {
        fs::remove(path, ec);
        why = "cannot write " + path.string();
        return std::nullopt;
      }
    }
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  key = text.str();
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
  if (key.empty()) {
    why = "the account key " + path.string() + " is empty or unreadable";
    return std::nullopt;
  }
  return key;
}

bool LoadSettings(const ServerOptions& options, const std::string& argv0, platform::Settings& settings,
                  std::string& why) {
  fs::path file = options.configFile;
  if (file.empty()) {
    const auto assets = app::AssetLocator::Find(app::AssetLocator::Inputs::FromProcess(argv0.c_str()));
    // Without the game's assets the environment may still carry every setting.
    if (!assets) return true;
    file = *assets / "config" / "game.json";
  }
  if (platform::IoStatus loaded = settings.Load(file); !loaded.ok()) {
    why = "cannot read the settings " + file.string() + ": " + loaded.error;
    return false;
  }
  return true;
}

}  // namespace

int RunServer(const std::string& argv0, const std::vector<std::string>& args) {
  ServerLog log;
  auto parsed = ServerOptions::Parse(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "orvane-server: %s\n%s", parsed.error.c_str(), ServerOptions::Usage());
    return 2;
  }
  const ServerOptions& options = parsed.value;
  if (options.help) {
    std::fputs(ServerOptions::Usage(), stdout);
    return 0;
  }

  std::error_code ec;
  fs::create_directories(options.dataDir, ec);
  if (!fs::is_directory(options.dataDir, ec))
    return Fail(log, "cannot create the data dir " + options.dataDir.string());

  platform::Settings settings;
  std::string why;
  if (!LoadSettings(options, argv0, settings, why)) return Fail(log, why);
  const std::string hashPrefix = settings.GetString("HashPrefix");
  if (hashPrefix.empty()) {
    return Fail(log,
                "the HashPrefix setting is missing (give --config with the game's settings or set ORVANE_HASHPREFIX)");
  }

  const std::string database =
      options.database.empty() ? "sqlite:" + (options.dataDir / SqliteFile).string() : options.database;
  auto store = OpenStore(database, options.replayWindowSeconds, options.databaseConnections);
  if (!store.ok()) return Fail(log, store.error);
  const std::string storeName =
      std::string(store.value->database().Kind()) + " " +
      (options.database.empty() ? (options.dataDir / SqliteFile).string() : PostgresDatabase::Redacted(database));

  if (options.setGold) {
    const auto& [player, gold] = *options.setGold;
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (platform::IoStatus set = store.value->SetGold(player, gold, now); !set.ok()) return Fail(log, set.error);
    log.Info("gold of player set to " + std::to_string(gold) + " in " + storeName);
    return 0;
  }

  const std::optional<std::string> accountKey = AccountKey(settings, options.dataDir, why);
  if (!accountKey) return Fail(log, why);

  BackendHttpServer::Config http;
  http.host = options.host;
  http.port = options.port;
  http.threads = options.threads;
  http.trustedProxy = options.trustedProxy;
  http.certFile = options.certFile;
  http.keyFile = options.keyFile;
  if (http.certFile.empty()) {
    if (platform::IoStatus made = ServerCertificate::Ensure(options.dataDir); !made.ok()) return Fail(log, made.error);
    http.certFile = options.dataDir / ServerCertificate::CertificateFile;
    http.keyFile = options.dataDir / ServerCertificate::KeyFile;
  }

  BackendService::Config serviceConfig;
  serviceConfig.hashPrefix = hashPrefix;
  serviceConfig.accountKey = *accountKey;
  serviceConfig.limits.maxBodyBytes = options.maxBodyBytes;
  serviceConfig.limits.maxJsonDepth = options.maxJsonDepth;
  BackendService service(*store.value, serviceConfig);
  BackendHttpServer server(service, *store.value, log);

  // Signals are taken by one thread; every other thread starts with them blocked.
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  if (platform::IoStatus bound = server.Bind(http); !bound.ok()) return Fail(log, bound.error);
  const std::string hostInUrl = options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
  std::printf("orvane-server: listening on https://%s:%d/pelta/ (store: %s)\n", hostInUrl.c_str(), server.Port(),
              storeName.c_str());
  std::fflush(stdout);
  log.Info("listening on " + hostInUrl + ":" + std::to_string(server.Port()) + " with " +
           std::to_string(options.threads) + " threads, store " + storeName);

  std::atomic<bool> stopping{false};
  std::atomic<bool> finished{false};
  std::thread signals([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    if (!stopping.exchange(true)) {
      log.Info(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
               "; finishing requests in flight");
    }
    // A signal right after start can come before the server loop runs, when a stop would be
    // lost: ask until serving has ended.
    while (!finished.load()) {
      server.Stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });

  std::mutex pruneMutex;
  std::condition_variable pruneWake;
  bool pruneDone = false;
  std::thread pruner([&] {
    std::unique_lock lock(pruneMutex);
    while (!pruneWake.wait_for(lock, std::chrono::seconds(60), [&] { return pruneDone; })) {
      const auto now =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      auto pruned = store.value->PruneSalts(now);
      if (!pruned.ok()) log.Error("pruning old salts: " + pruned.error);
    }
  });

  server.Run();

  finished = true;
  if (!stopping.exchange(true)) pthread_kill(signals.native_handle(), SIGTERM);
  signals.join();
  {
    std::lock_guard lock(pruneMutex);
    pruneDone = true;
  }
  pruneWake.notify_all();
  pruner.join();
  log.Info("stopped");
  return 0;
}

}  // namespace orvane::server
