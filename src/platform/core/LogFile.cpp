/*
 * Appends time-stamped lines to a size-limited file and rotates it into numbered older files.
 * Append does the formatting, then checks the size, rotates and writes under one lock; Open and
 * Rotate take no lock themselves.
 */
#include "platform/core/LogFile.h"

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

namespace orvane::platform {

namespace {

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return buffer;
}

std::filesystem::path Numbered(const std::filesystem::path& path, int n) {
  return std::filesystem::path(path.string() + "." + std::to_string(n));
}

}  // namespace

LogFile::LogFile(std::filesystem::path path, std::uintmax_t maxBytes, int keptFiles)
    : _path(std::move(path)), _maxBytes(maxBytes), _keptFiles(keptFiles < 1 ? 1 : keptFiles) {
  Open();
}

void LogFile::Open() {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(_path, ec);
  // An existing file is continued, so its size counts towards the limit.
  _size = ec ? 0 : size;
  _out.open(_path, std::ios::binary | std::ios::app);
}

void LogFile::Rotate() {
  _out.close();
  std::error_code ec;
  std::filesystem::remove(Numbered(_path, _keptFiles), ec);
  // Runs from the highest number down so that no file is overwritten: with two kept, ".2" is
  // removed, ".1" becomes ".2", then the current file becomes ".1". Missing files only set ec.
  for (int n = _keptFiles - 1; n >= 1; --n) std::filesystem::rename(Numbered(_path, n), Numbered(_path, n + 1), ec);
  std::filesystem::rename(_path, Numbered(_path, 1), ec);
  Open();
}

void LogFile::Append(LogLevel level, std::string_view message) {
  std::string line = UtcStamp();
  line += level == LogLevel::Error ? " error: " : level == LogLevel::Warning ? " warning: " : " debug: ";
  // One entry per line, whatever the message holds.
  for (char c : message) line += (c == '\n' || c == '\r') ? ' ' : c;
  line += '\n';
  if (line.size() > _maxBytes) line.resize(static_cast<std::size_t>(_maxBytes));

  std::lock_guard<std::mutex> lock(_mutex);
  // An empty file is never rotated.
  if (_size > 0 && _size + line.size() > _maxBytes) Rotate();
  if (!_out.is_open()) return;
  _out << line;
  _out.flush();
  _size += line.size();
}

}  // namespace orvane::platform
