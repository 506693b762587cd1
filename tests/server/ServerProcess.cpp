/*
 * Runs server binaries as child processes for tests and reports how they ended. The constructor
 * spawns the server with a pipe as its stdout, reads the port from the first line printed there,
 * and from then on the child is reached by that port, its log file and signals. Start failures are
 * not thrown: they land in the start error, which a test has to check first. The static run
 * functions share the same spawn and wait helpers but collect the output in a temporary file and
 * block until the program ends.
 */
#include "server/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace orvane::servertest {

namespace fs = std::filesystem;

namespace {

// Forks and execs the server; stdout into `stdoutFd` (if >= 0), stderr into `logFile`. All
// memory is prepared before the fork: the test process has other threads.
pid_t Spawn(const fs::path& binary, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& extraEnv, int stdoutFd, const fs::path& logFile) {
  std::vector<std::string> argv = args;
  argv.insert(argv.begin(), binary.string());
  // The raw pointers point into the strings of argv, so that vector must be complete before this
  // loop and unchanged until execve. The environment below follows the same rule.
  std::vector<char*> rawArgs;
  for (std::string& a : argv) rawArgs.push_back(a.data());
  rawArgs.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    // The settings a test gives are the only ones its programs see.
    if (entry.starts_with("ORVANE_HASHPREFIX=") || entry.starts_with("ORVANE_ACCOUNTKEY=") ||
        entry.starts_with("ORVANE_SERVERURL=") || entry.starts_with("ORVANE_CAFILE=")) {
      continue;
    }
    env.emplace_back(entry);
  }
  for (const auto& [name, value] : extraEnv) env.push_back(name + "=" + value);
  std::vector<char*> rawEnv;
  for (std::string& e : env) rawEnv.push_back(e.data());
  rawEnv.push_back(nullptr);
  const std::string logPath = logFile.string();

  // The parent leaves at once with the pid, or -1 if the fork failed. The child makes only plain
  // system calls, since another thread may have held the allocator's lock at the fork. A failed
  // execve ends in _exit(127), which skips the exit handlers copied from the test process.
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (log >= 0) ::dup2(log, STDERR_FILENO);
  if (stdoutFd >= 0) {
    ::dup2(stdoutFd, STDOUT_FILENO);
  } else if (log >= 0) {
    ::dup2(log, STDOUT_FILENO);
  }
  ::execve(rawArgs[0], rawArgs.data(), rawEnv.data());
  ::_exit(127);
}

// Polls because waitpid has no time limit. Returns the exit code, -1 if a signal ended the child,
// or -2 on timeout or a waitpid error; after a timeout the child is still not reaped.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 || std::chrono::steady_clock::now() > deadline) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

fs::path ServerProcess::Binary() { return fs::path(ORVANE_BINARY_DIR) / "orvane-server"; }

ServerProcess::ServerProcess(Options options) : _options(std::move(options)) {
  std::vector<std::string> args = {"--listen",  "127.0.0.1:0", "--data-dir",       _options.dataDir.string(),
                                   "--threads", "32",          "--db-connections", "4"};
  if (!_options.database.empty()) {
    args.push_back("--database");
    args.push_back(_options.database);
  }
  args.insert(args.end(), _options.extraArgs.begin(), _options.extraArgs.end());
  // Must come before Spawn: the child opens server.log in this folder, and O_CREAT does not make
  // folders.
  fs::create_directories(_options.dataDir);

  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the new program; the copy dup2 makes on stdout does
  // not carry the flag. Once the parent has closed its own write end, a server that dies early
  // gives end of file here instead of a 20 second wait.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    _startError = "no pipe";
    return;
  }
  _pid =
      Spawn(Binary(), args, {{"ORVANE_HASHPREFIX", _options.hashPrefix}}, pipeFds[1], _options.dataDir / "server.log");
  ::close(pipeFds[1]);
  // The first line on stdout names the bound address.
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{pipeFds[0], POLLIN, 0};
    if (::poll(&fd, 1, 100) <= 0) continue;
    char buffer[256];
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  const std::string marker = "https://127.0.0.1:";
  std::size_t at = out.find(marker);
  if (at != std::string::npos) _port = std::atoi(out.c_str() + at + marker.size());
  if (_port <= 0) {
    _startError = "orvane-server did not come up: " + LogText();
    Stop();
  }
}

ServerProcess::~ServerProcess() { Stop(); }

std::string ServerProcess::RootUrl() const { return "https://127.0.0.1:" + std::to_string(_port) + "/"; }

std::string ServerProcess::LogText() const { return ReadFile(_options.dataDir / "server.log"); }

bool ServerProcess::WaitForLog(const std::string& text) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (LogText().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ServerProcess::RequestStop() {
  // _pid is kept, so a later Stop() can still collect the exit status.
  if (_pid > 0) ::kill(_pid, SIGTERM);
}

int ServerProcess::Stop() {
  if (_pid <= 0) return -1;
  ::kill(_pid, SIGTERM);
  int status = WaitFor(_pid, std::chrono::seconds(15));
  if (status == -2) {
    ::kill(_pid, SIGKILL);
    WaitFor(_pid, std::chrono::seconds(5));
    status = -1;
  }
  // Once reaped, the pid may be given to another process, so it must not be signalled again. This
  // also makes a second Stop(), such as the destructor's, return at once.
  _pid = -1;
  return status;
}

ServerProcess::Finished ServerProcess::RunToEnd(const std::vector<std::string>& args, const std::string& hashPrefix) {
  return RunProgram(Binary(), args, {{"ORVANE_HASHPREFIX", hashPrefix}});
}

ServerProcess::Finished ServerProcess::RunProgram(const fs::path& binary, const std::vector<std::string>& args,
                                                  const std::vector<std::pair<std::string, std::string>>& env) {
  std::string pattern = (fs::temp_directory_path() / "orvane-server-run-XXXXXX").string();
  int fd = ::mkstemp(pattern.data());
  if (fd >= 0) ::close(fd);
  const fs::path log = pattern;
  Finished finished;
  pid_t pid = Spawn(binary, args, env, -1, log);
  finished.status = WaitFor(pid, std::chrono::seconds(120));
  finished.output = ReadFile(log);
  std::error_code ec;
  fs::remove(log, ec);
  return finished;
}

}  // namespace orvane::servertest
