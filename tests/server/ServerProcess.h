#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::servertest {

// The real orvane-server binary run as a child process on 127.0.0.1 with a free port. Its
// stderr (the request log) goes to a file beside its data; Stop() sends SIGTERM and reports
// the exit status.
class ServerProcess {
 public:
  struct Options {
    std::filesystem::path dataDir;
    // Empty: the SQLite store in the data dir.
    std::string database;
    std::string hashPrefix;
    std::vector<std::string> extraArgs;
  };

  static std::filesystem::path Binary();

  explicit ServerProcess(Options options);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Empty when it came up; else why not (with the end of its log).
  const std::string& StartError() const { return _startError; }
  int Port() const { return _port; }
  // "https://127.0.0.1:<port>/"
  std::string RootUrl() const;
  std::filesystem::path CaFile() const { return _options.dataDir / "server.crt"; }
  std::string LogText() const;
  // A request's log line is written just after its answer: wait for it (up to a few seconds).
  bool WaitForLog(const std::string& text) const;
  // SIGTERM, then the exit status (-1 if it had to be killed or was not running).
  int Stop();
  // SIGTERM without waiting: the server is to finish what it is doing.
  void RequestStop();

  // Runs the binary to completion with these arguments: exit status and what it wrote to stderr.
  struct Finished {
    int status = -1;
    std::string output;
  };
  static Finished RunToEnd(const std::vector<std::string>& args, const std::string& hashPrefix);
  // Any program, with these environment variables added; what it wrote (stdout and stderr).
  static Finished RunProgram(const std::filesystem::path& binary, const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& env);

 private:
  Options _options;
  pid_t _pid = -1;
  int _port = 0;
  std::string _startError;
};

}  // namespace orvane::servertest
