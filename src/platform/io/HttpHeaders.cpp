/*
 * Keeps fields in one list that is scanned from the front, so insertion order survives and the
 * first match wins. Add appends without looking, so a name can hold several fields until Set or
 * Remove collapses them.
 */
#include "platform/io/HttpHeaders.h"

#include <algorithm>

namespace orvane::platform {

namespace {

// Folds by hand rather than with tolower, so the locale has no say and bytes outside A to Z pass
// unchanged.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HttpHeaders::NameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

void HttpHeaders::Set(std::string_view name, std::string_view value) {
  auto it = std::find_if(_fields.begin(), _fields.end(), [&](const Field& f) { return NameEquals(f.first, name); });
  if (it == _fields.end()) {
    _fields.emplace_back(std::string(name), std::string(value));
    return;
  }
  // The field keeps its place in the list and the spelling of its name; only the value changes.
  it->second = std::string(value);
  // Later duplicates would contradict the value just set.
  _fields.erase(std::remove_if(std::next(it), _fields.end(), [&](const Field& f) { return NameEquals(f.first, name); }),
                _fields.end());
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
  _fields.emplace_back(std::string(name), std::string(value));
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  for (const Field& f : _fields) {
    if (NameEquals(f.first, name)) return f.second;
  }
  return std::nullopt;
}

void HttpHeaders::Remove(std::string_view name) {
  std::erase_if(_fields, [&](const Field& f) { return NameEquals(f.first, name); });
}

}  // namespace orvane::platform
