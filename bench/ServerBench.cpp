/*
 * Measures how many signed level-end requests a server answers in a fixed time, and how long each
 * takes. Drive opens the client connections and gathers their results, and Report turns them into
 * counters. The bare handler and the real server both go through this pair, so their figures
 * differ only by what the server does. For the real server the rows are then counted by opening
 * its store a second time from this process. A last benchmark leaves out HTTP and has the same
 * number of threads write straight into one store.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/io/Sha256Hasher.h"
#include "profile/HashStringHelper.h"
#include "server/ServerCertificate.h"
#include "server/ServerProcess.h"
#include "server/Store.h"

// Signed level-end requests per second and their latency, 64 clients with kept-alive HTTPS
// connections on loopback: orvane-server on SQLite and on PostgreSQL against a bare cpp-httplib
// handler that answers without looking (the ratio is the cost of our work). Rows in the store
// must equal the requests answered 200.
namespace {

namespace fs = std::filesystem;
using orvane::servertest::ServerProcess;

constexpr int Clients = 64;
constexpr auto RunFor = std::chrono::seconds(3);
// The server is started with this prefix and the clients hash with it, so both uses have to stay
// the same.
constexpr const char* Prefix = "Benchpf";

// Owns a scratch directory and removes it with its contents on destruction. The path stays empty
// if the directory could not be made.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "orvane-server-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own mutable
    // buffer.
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~TempDir() {
    // With an error_code, remove_all reports a failed removal there and not as a filesystem
    // exception, which must not leave a destructor.
    std::error_code ec;
    if (!_path.empty()) fs::remove_all(_path, ec);
  }
  const fs::path& Path() const { return _path; }

 private:
  fs::path _path;
};

// Serves both as one client's tally and as the sum of all. Only the sum has seconds filled in, and
// latencies are kept for 200 answers alone.
struct Load {
  std::int64_t ok = 0;
  std::int64_t failed = 0;
  double seconds = 0;
  std::vector<double> latenciesMs;
};

// Every client is its own player, so its salts only have to differ from its own earlier ones.
Load Drive(int port, const fs::path& caFile) {
  // Sized before the threads start: each thread holds a reference to its own slot, so the vector
  // must not grow and no lock is needed.
  std::vector<Load> perClient(Clients);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + RunFor;
  for (int c = 0; c < Clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::SSLClient client("127.0.0.1", port);
      client.set_ca_cert_path(caFile.c_str());
      client.enable_server_certificate_verification(true);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      orvane::platform::Sha256Hasher hasher;
      // Client 5 becomes user 800000000000005.
      const std::string userId = std::to_string(800000000000000LL + c);
      Load& load = perClient[static_cast<std::size_t>(c)];
      while (!go.load()) std::this_thread::yield();
      // The deadline is checked before sending, so a request begun just before it still runs to
      // its answer and is counted.
      for (int n = 1; std::chrono::steady_clock::now() < end; ++n) {
        const std::string salt = std::to_string(n);
        // The level cycles through 1 to 122: n = 121 gives 122 and n = 122 gives 1 again. The salt
        // in the body is also the one hashed below, together with exactly the text that is sent.
        const std::string body = R"({"salt":")" + salt + R"(","levelId":)" + std::to_string(1 + n % 122) +
                                 R"(,"appVersion":4,"win":true,"userId":")" + userId + "\"}";
        httplib::Headers headers = {{"hash", orvane::HashStringHelper::GetSha256Hash(hasher, Prefix, body, salt)}};
        // The clock starts once body and hash are ready, so client hashing lowers the request rate
        // but is not part of the latency.
        const auto sent = std::chrono::steady_clock::now();
        auto result = client.Post("/pelta/level-end", headers, body, "application/json; charset=UTF-8");
        const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        // An empty result means no response came back at all. It counts as failed, like any status
        // other than 200.
        if (result && result->status == 200) {
          ++load.ok;
          load.latenciesMs.push_back(took);
        } else {
          ++load.failed;
        }
      }
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  Load total;
  // Taken after the joins, so it covers starting the threads and the last answers that arrive past
  // the deadline.
  total.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (Load& load : perClient) {
    total.ok += load.ok;
    total.failed += load.failed;
    total.latenciesMs.insert(total.latenciesMs.end(), load.latenciesMs.begin(), load.latenciesMs.end());
  }
  std::sort(total.latenciesMs.begin(), total.latenciesMs.end());
  return total;
}

// Needs ascending input, which Drive provides. Five samples at p = 0.50 give index 2, the middle
// one; the min keeps p = 1 on the last element.
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

void Report(benchmark::State& state, const Load& load, std::int64_t rows) {
  state.counters["requests_per_s"] = static_cast<double>(load.ok) / load.seconds;
  state.counters["p50_ms"] = Percentile(load.latenciesMs, 0.50);
  state.counters["p99_ms"] = Percentile(load.latenciesMs, 0.99);
  state.counters["answered_200"] = static_cast<double>(load.ok);
  state.counters["refused_or_lost"] = static_cast<double>(load.failed);
  // A negative count means there are no rows to compare, as with the bare handler, which stores
  // nothing.
  if (rows >= 0) {
    state.counters["rows_stored"] = static_cast<double>(rows);
    if (rows != load.ok) state.SkipWithError("rows in the store differ from the requests answered 200");
  }
}

void BM_BareHttplibHandler(benchmark::State& state) {
  TempDir dir;
  if (!orvane::server::ServerCertificate::Ensure(dir.Path()).ok()) {
    state.SkipWithError("no certificate");
    return;
  }
  httplib::SSLServer server((dir.Path() / "server.crt").c_str(), (dir.Path() / "server.key").c_str());
  // The library keeps a worker on a kept-alive connection, so the pool must exceed the 64 clients
  // or some would wait for a thread. The real server gets the same 128.
  server.new_task_queue = [] { return new httplib::ThreadPool(128); };
  server.set_keep_alive_max_count(1000);
  server.set_tcp_nodelay(true);
  server.Post("/pelta/level-end", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"success":true})", "application/json; charset=UTF-8");
  });
  // Binding comes before the thread starts, so the port the system picked is already known to the
  // clients.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (auto _ : state) {
    Load load = Drive(port, dir.Path() / "server.crt");
    Report(state, load, -1);
  }
  // stop makes listen_after_bind return; without it the join would wait forever.
  server.stop();
  serving.join();
}

void RunServer(benchmark::State& state, const std::string& database) {
  // Declared before the server, so the directory is removed only after the server object is gone.
  TempDir dir;
  ServerProcess server({dir.Path() / "server", database, Prefix, {"--threads", "128"}});
  if (!server.StartError().empty()) {
    state.SkipWithError(server.StartError().c_str());
    return;
  }
  for (auto _ : state) {
    Load load = Drive(server.Port(), server.CaFile());
    state.PauseTiming();
    // An empty name selects the SQLite file inside the directory handed to the server process, so
    // the count reads what that process wrote.
    const std::string url =
        database.empty() ? "sqlite:" + (dir.Path() / "server" / "orvane-server.sqlite").string() : database;
    auto store = orvane::server::OpenStore(url, 3600, 1);
    auto counts = store.ok() ? store.value->Count() : orvane::platform::IoResult<orvane::server::Store::Counts>{};
    Report(state, load, counts.ok() ? counts.value.levelEvents : -2);
    state.ResumeTiming();
  }
  server.Stop();
}

void BM_OrvaneServerSqlite(benchmark::State& state) { RunServer(state, {}); }

// Runs on a PostgreSQL named by ORVANE_BENCH_POSTGRES_URL (an empty database it may fill).
void BM_OrvaneServerPostgres(benchmark::State& state) {
  const char* url = std::getenv("ORVANE_BENCH_POSTGRES_URL");
  // An empty value is refused as well, since RunServer would take it for SQLite and report the
  // wrong database.
  if (url == nullptr || *url == '\0') {
    state.SkipWithError("set ORVANE_BENCH_POSTGRES_URL to an empty PostgreSQL database to measure it");
    return;
  }
  RunServer(state, url);
}

// One iteration is enough because Drive itself runs for RunFor. More would also break the row
// check, which compares the whole store with a single pass. Real time is used because the work
// happens in other threads and processes.
BENCHMARK(BM_BareHttplibHandler)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_OrvaneServerSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_OrvaneServerPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

namespace {

// The store alone, 64 threads recording level events: what the SQLite write path allows.
void BM_StoreLevelEventsSqlite(benchmark::State& state) {
  TempDir dir;
  auto store = orvane::server::OpenStore("sqlite:" + (dir.Path() / "s.sqlite").string(), 3600, 1);
  if (!store.ok()) {
    state.SkipWithError(store.error.c_str());
    return;
  }
  for (auto _ : state) {
    std::atomic<std::int64_t> done{0};
    std::vector<std::thread> threads;
    const auto end = std::chrono::steady_clock::now() + RunFor;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < Clients; ++c) {
      threads.emplace_back([&, c] {
        const std::string userId = std::to_string(900000000000000LL + c);
        for (int n = 1; std::chrono::steady_clock::now() < end; ++n) {
          // The number rises with every call, so no player repeats one within the run.
          orvane::server::Store::Request request{"player:" + userId, std::to_string(n), "127.0.0.1", 1000};
          auto claim = store.value->RecordLevelEvent(request, {"end", userId, 1, 4, true});
          if (claim.ok()) ++done;
        }
      });
    }
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["events_per_s"] = static_cast<double>(done.load()) / seconds;
  }
}

BENCHMARK(BM_StoreLevelEventsSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
