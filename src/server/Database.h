#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/io/IoResult.h"

namespace orvane::server {

// A bound statement parameter. Placeholders are written $1, $2, ... in every statement; both
// databases understand that form.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
// Every column comes back as text; NULL is no value.
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

// One open transaction on one connection.
class SqlSession {
 public:
  virtual ~SqlSession() = default;
  virtual platform::IoResult<SqlRows> Query(std::string_view sql, std::initializer_list<SqlValue> params = {}) = 0;
};

// The small interface the store stands on; SQLite and PostgreSQL implement it.
class Database {
 public:
  // What the work decided: keep its writes or throw them away.
  enum class Outcome { Commit, Rollback };
  using Work = std::function<Outcome(SqlSession&)>;

  // How a transaction must reach the disk.
  enum class Mode {
    // On stable storage before the caller answers anyone (purchases, links, tickets).
    Durable,
    // Never half-written, but a power cut may take the last ones (level telemetry, lookups).
    Relaxed,
    // Durable, with every other writer kept out until the end (schema migrations).
    Schema,
  };

  virtual ~Database() = default;
  virtual std::string_view Kind() const = 0;
  // Runs work inside one transaction. A statement error inside the work rolls back and is
  // returned; so is a failed commit.
  virtual platform::IoStatus Transaction(const Work& work, Mode mode = Mode::Durable) = 0;
};

}  // namespace orvane::server
