#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::platform {

// Header fields in the order they were added. Names compare without regard to ASCII case, as
// HTTP wants; values are kept as they are.
class HttpHeaders {
 public:
  using Field = std::pair<std::string, std::string>;

  // Replaces every field of that name with one field, or adds it at the end.
  void Set(std::string_view name, std::string_view value);
  // Adds a field even when one of that name exists (repeated response headers).
  void Add(std::string_view name, std::string_view value);
  // The first field of that name.
  std::optional<std::string> Get(std::string_view name) const;
  bool Has(std::string_view name) const { return Get(name).has_value(); }
  void Remove(std::string_view name);
  void Clear() { _fields.clear(); }

  const std::vector<Field>& Fields() const { return _fields; }
  bool Empty() const { return _fields.empty(); }
  std::size_t Size() const { return _fields.size(); }

  static bool NameEquals(std::string_view a, std::string_view b);

 private:
  std::vector<Field> _fields;
};

}  // namespace orvane::platform
