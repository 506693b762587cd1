/*
 * Schedules desktop reminders by building systemd command lines and passing them to a runner.
 * Detect checks the environment and supplies Run as the real runner, while the constructor accepts
 * any other. Arm and Disarm share no stored state: both derive the unit name from the id through
 * UnitName, which is how a timer is found again.
 */
#include "platform/device/desktop/SystemdTimerDelivery.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

extern char** environ;

namespace orvane::platform::desktop {

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry is skipped, not read as the current directory.
    if (dir.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string CalendarTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  // The zone is written out, so the moment does not depend on the local time zone; the epoch gives
  // "1970-01-01 00:00:00 UTC".
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// systemd expands $VAR in the command it runs ("$$" is a plain "$"); the texts must arrive as written.
std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Doubles each dollar sign, so "$5" is passed as "$$5".
    if (c == '$') out += c;
    out += c;
  }
  return out;
}

}  // namespace

SystemdTimerDelivery::SystemdTimerDelivery(Runner runner, Log& log) : _runner(std::move(runner)), _log(log) {}

std::unique_ptr<SystemdTimerDelivery> SystemdTimerDelivery::Detect(std::string& why, Log& log) {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtimeDir == nullptr || *runtimeDir == '\0' ||
      !std::filesystem::exists(std::filesystem::path(runtimeDir) / "bus", ec)) {
    why = "no user session bus";
    return nullptr;
  }
  for (const char* program : {"systemd-run", "systemctl", "notify-send"}) {
    if (!OnPath(program)) {
      why = std::string(program) + " is not installed";
      return nullptr;
    }
  }
  return std::make_unique<SystemdTimerDelivery>(&SystemdTimerDelivery::Run, log);
}

// Blocks until the child exits, and its output is discarded. A child ended by a signal has no exit
// status and yields -1, as does a failed spawn.
int SystemdTimerDelivery::Run(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  // These pointers borrow from argv, which stays alive throughout the call; the list must end with
  // a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal can interrupt the wait, in which case it is simply repeated.
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SystemdTimerDelivery::UnitName(const std::string& id) {
  std::string name = "orvane-reminder-";
  for (unsigned char c : id) {
    // The underscore is escaped too, so an escape cannot be confused with id text and different
    // ids keep different names: "a.b" ends in "a_2eb" and "a_2eb" ends in "a_5f2eb".
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "_%02x", c);
      name += hex;
    }
  }
  return name;
}

std::vector<std::string> SystemdTimerDelivery::ArmCommand(const LocalNotification& n) {
  std::vector<std::string> argv{"systemd-run", "--user", "--quiet", "--unit=" + UnitName(n.Id),
                                "--on-calendar=" + CalendarTime(n.FireTime), "--timer-property=AccuracySec=1min"};
  // The calendar time names a single moment, so repeats need a second timer setting, counted from
  // the last activation.
  switch (n.Repeat) {
    case NotificationRepeat::Daily: argv.push_back("--timer-property=OnUnitActiveSec=1d"); break;
    case NotificationRepeat::Weekly: argv.push_back("--timer-property=OnUnitActiveSec=7d"); break;
    case NotificationRepeat::Monthly: argv.push_back("--timer-property=OnUnitActiveSec=30d"); break;
    case NotificationRepeat::None: break;
  }
  // The command to run must come after all systemd-run options. Title and text are separate
  // arguments, so spaces and quotes need no escaping.
  argv.insert(argv.end(), {"notify-send", "--app-name=Orvane Drive", Literal(n.Title), Literal(n.Text)});
  return argv;
}

std::vector<std::string> SystemdTimerDelivery::DisarmCommand(const std::string& id) {
  // Stops the timer unit, which is what holds the pending reminder.
  return {"systemctl", "--user", "--quiet", "stop", UnitName(id) + ".timer"};
}

bool SystemdTimerDelivery::Arm(const LocalNotification& notification) {
  // Any non-zero status, including -1 from a failed start, counts as a refusal.
  const int status = _runner(ArmCommand(notification));
  if (status == 0) return true;
  _log.Warning("notifications: the desktop refused reminder " + notification.Id + " (systemd-run exit " +
               std::to_string(status) + "); it stays in the schedule only");
  return false;
}

void SystemdTimerDelivery::Disarm(const std::string& id) {
  // A timer that already fired or vanished with a reboot is not an error.
  _runner(DisarmCommand(id));
}

}  // namespace orvane::platform::desktop
