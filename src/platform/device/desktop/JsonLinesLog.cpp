/*
 * Turns a JSON value into one timestamped line and appends it to a file. Append builds the line
 * from Timestamp and Dump, then opens, writes and closes the file within the same call. Between
 * calls only the failure flag is kept, so a deleted file is created again by the next line.
 */
#include "platform/device/desktop/JsonLinesLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace orvane::platform::desktop {

JsonLinesLog::JsonLinesLog(std::filesystem::path file, Log& log) : _file(std::move(file)), _log(log) {}

std::string JsonLinesLog::Timestamp(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto sinceEpoch = time.time_since_epoch();
  // Rounding down keeps the milliseconds non-negative before 1970 too: -250 ms becomes second -1
  // plus 750 ms.
  const auto secondsPart = floor<seconds>(sinceEpoch);
  const auto millis = duration_cast<milliseconds>(sinceEpoch - secondsPart).count();
  std::time_t t = static_cast<std::time_t>(secondsPart.count());
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

std::string JsonLinesLog::Dump(const nlohmann::ordered_json& value) {
  // Indent -1 keeps the record on one line; line breaks inside strings come out escaped.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool JsonLinesLog::Append(const nlohmann::ordered_json& entry) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["ts"] = Timestamp(std::chrono::system_clock::now());
  if (entry.is_object()) {
    // Insertion order is kept, so "ts" stays first.
    for (const auto& [key, value] : entry.items()) line[key] = value;
  } else {
    line["value"] = entry;
  }
  std::string text = Dump(line);
  text += '\n';

  std::string failure;
  std::error_code ec;
  // The error code is not examined: if the folder is missing, the open below fails and gives the
  // reason.
  if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
  int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) {
    failure = std::strerror(errno);
  } else {
    // One write call per line so lines from several writers never interleave.
    ssize_t written;
    do {
      written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(text.size())) failure = written < 0 ? std::strerror(errno) : "short write";
    ::close(fd);
  }

  if (!failure.empty()) {
    if (!_failureReported) _log.Error("cannot append to " + _file.string() + ": " + failure);
    _failureReported = true;
    return false;
  }
  _failureReported = false;
  return true;
}

}  // namespace orvane::platform::desktop
