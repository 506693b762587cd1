/*
 * Spreads jobs over forked worker processes and collects their text through one pipe per worker.
 * Each worker writes its results as records tagged with the item's index; the parent drains the
 * pipes, reaps the children and puts each text back in its place. With one job, one item or no
 * worker started, the work runs in the calling process.
 */
#include "ParallelRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

namespace orvane::levels {

namespace {

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // A pipe may accept only part of the text, so the loop goes on from the first unsent byte.
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Records are "<index>\x1f<text>\x1e".
void ParseRecords(const std::string& data, std::map<std::size_t, std::string>& out) {
  std::size_t pos = 0;
  while (pos < data.size()) {
    // A record cut short has no end mark and is dropped, so its item keeps Crashed. A job's text
    // must not contain \x1e itself.
    const std::size_t end = data.find('\x1e', pos);
    if (end == std::string::npos) break;
    const std::size_t sep = data.find('\x1f', pos);
    if (sep != std::string::npos && sep < end) {
      out[std::stoul(data.substr(pos, sep - pos))] = data.substr(sep + 1, end - sep - 1);
    }
    pos = end + 1;
  }
}

}  // namespace

std::vector<std::string> ParallelRunner::Map(const std::vector<int>& items, int jobs,
                                             const std::function<std::string(int)>& job) {
  std::vector<std::string> results(items.size(), Crashed);
  if (jobs <= 1 || items.size() <= 1) {
    for (std::size_t i = 0; i < items.size(); ++i) results[i] = job(items[i]);
    return results;
  }
  jobs = std::min<int>(jobs, static_cast<int>(items.size()));
  // A forked child inherits unflushed output and would print it a second time at its own flush.
  std::fflush(stdout);
  std::fflush(stderr);
  struct Worker {
    pid_t pid;
    int fd;
    std::string data;
  };
  std::vector<Worker> workers;
  for (int w = 0; w < jobs; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) break;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      break;
    }
    if (pid == 0) {
      ::close(fds[0]);
      // Workers take items in strides: with 3 jobs and 7 items, worker 1 runs items 1 and 4.
      for (std::size_t i = static_cast<std::size_t>(w); i < items.size(); i += static_cast<std::size_t>(jobs)) {
        const std::string record = std::to_string(i) + '\x1f' + job(items[i]) + '\x1e';
        if (!WriteAll(fds[1], record)) break;
      }
      ::close(fds[1]);
      std::fflush(stdout);
      ::_exit(0);
    }
    ::close(fds[1]);
    workers.push_back({pid, fds[0], {}});
  }
  if (workers.empty()) {
    for (std::size_t i = 0; i < items.size(); ++i) results[i] = job(items[i]);
    return results;
  }
  // Read the pipes in turn; each worker writes a record per job, so none fills up for long.
  std::map<std::size_t, std::string> done;
  for (Worker& w : workers) {
    char buffer[4096];
    for (;;) {
      // The parent closed its write end before the next fork, so end of file comes once this
      // worker is gone.
      const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n <= 0) break;
      w.data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(w.fd);
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    ParseRecords(w.data, done);
  }
  for (auto& [index, text] : done) {
    if (index < results.size()) results[index] = text;
  }
  return results;
}

}  // namespace orvane::levels
