/*
 * Keeps a map of names to values as one JSON object in a single file. Nothing is cached between
 * calls: Get, Set and Delete each load the whole file through Read, and a change edits that copy
 * and hands all of it to Write. Since no lock spans the load and the write, changes have to run
 * one at a time. Write fills and syncs a temporary file before renaming it over the target.
 */
#include "platform/io/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/io/Crypto.h"
#include "platform/io/Json.h"

namespace orvane::platform {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Reads errno, so call it straight after the failing call, before another one can overwrite the
// value.
std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// write() may take only part of the data: if 60 of 100 bytes go out, the loop continues with the
// other 40. On false, errno still describes the failure for ErrnoText.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A rename survives power loss only once the folder entry itself is on disk. This is best effort,
// because the new file is already in place by then.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

CredentialStore::CredentialStore(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}

std::optional<std::string> CredentialStore::Get(std::string_view name) const {
  Entries entries = Read();
  auto it = entries.find(name);
  if (it == entries.end()) return std::nullopt;
  // The map is a local copy, so its value can be moved out.
  return std::move(it->second);
}

bool CredentialStore::Set(std::string_view name, std::string_view value) {
  // The file is JSON, which holds UTF-8 only; refuse rather than store an altered secret.
  if (!Crypto::Utf8ToUtf16Le(name).ok() || !Crypto::Utf8ToUtf16Le(value).ok()) {
    Log::Global().Error("CredentialStore: names and values must be UTF-8 text");
    return false;
  }
  Entries entries = Read();
  entries.insert_or_assign(std::string(name), std::string(value));
  IoStatus status = Write(entries);
  if (!status.ok()) Log::Global().Error("CredentialStore: cannot store \"" + std::string(name) + "\" (" + status.error + ")");
  return status.ok();
}

bool CredentialStore::Delete(std::string_view name) {
  Entries entries = Read();
  auto it = entries.find(name);
  // An absent name needs no rewrite.
  if (it == entries.end()) return true;
  entries.erase(it);
  IoStatus status = Write(entries);
  if (!status.ok()) Log::Global().Error("CredentialStore: cannot delete \"" + std::string(name) + "\" (" + status.error + ")");
  return status.ok();
}

CredentialStore::Entries CredentialStore::Read() const {
  Entries entries;
  std::ifstream in(FilePath(), std::ios::binary);
  // No file yet counts as an empty store, as on first use.
  if (!in) return entries;
  std::ostringstream content;
  content << in.rdbuf();
  JsonResult<Json::Value> parsed = Json::Parse(content.str());
  if (!parsed.ok() || !parsed.value.is_object()) {
    Log::Global().Warning("CredentialStore: the credentials file is unreadable; ignoring it");
    return entries;
  }
  for (auto it = parsed.value.begin(); it != parsed.value.end(); ++it) {
    if (it.value().is_string()) entries.insert_or_assign(it.key(), it.value().get<std::string>());
  }
  return entries;
}

IoStatus CredentialStore::Write(const Entries& entries) const {
  std::error_code ec;
  std::filesystem::create_directories(_dataDir, ec);
  if (ec) return IoStatus::Failure("cannot create the data folder: " + ec.message());

  Json::Value document = Json::Value::object();
  for (const auto& [name, value] : entries) document[name] = value;
  std::string content = Json::Dump(document);

  const std::filesystem::path target = FilePath();
  const std::filesystem::path temporary = _dataDir / (std::string(FileName) + ".tmp");
  // A temporary left by a crash may carry other permissions; start from a fresh file.
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  if (fd < 0) return IoStatus::Failure(ErrnoText("cannot create the temporary file"));
  // The mode given to open() is filtered by the umask, while fchmod sets it exactly. Syncing
  // before the rename keeps the final name from pointing at data not yet on disk.
  bool ok = ::fchmod(fd, kOwnerOnly) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
  std::string error = ok ? std::string() : ErrnoText("cannot write the temporary file");
  // close() can report a late write error; an earlier error text is kept, as it names the first
  // cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText("cannot write the temporary file");
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = ErrnoText("cannot replace the credentials file");
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return IoStatus::Failure(std::move(error));
  }
  SyncFolder(_dataDir);
  return IoStatus::Success();
}

}  // namespace orvane::platform
