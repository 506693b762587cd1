/*
 * Turns the argument list into a ServerOptions or into the text of the first error met. Parse
 * walks the list once; an option that needs values pulls them through a small lambda that moves
 * the shared index on, and numbers pass through ParseNumber with their limits. Rules that involve
 * more than one option wait until the loop has ended, so the order of the options does not matter.
 * When an option is repeated, the last value stands.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <string_view>

namespace orvane::server {

using Result = platform::IoResult<ServerOptions>;

namespace {

// Accepts the text only if all of it is a number within min and max, both included. "80x" stops at
// the x and is refused, as are empty text, a leading space and a number too large for N. On
// failure out keeps its old value, so a default survives.
template <class N>
bool ParseNumber(std::string_view text, N& out, N min, N max) {
  N value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

// The defaults in this text are typed by hand; a change to a default in ServerOptions or to a
// limit in Parse has to be repeated here.
const char* ServerOptions::Usage() {
  return "usage: orvane-server --listen HOST:PORT --data-dir DIR [--cert FILE --key FILE] [--database URL]\n"
         "                     [--config FILE] [--threads N] [--db-connections N] [--replay-window SECONDS]\n"
         "                     [--max-body BYTES] [--max-depth N] [--trusted-proxy ADDRESS]\n"
         "       orvane-server --data-dir DIR [--database URL] --set-gold PLAYER AMOUNT\n"
         "\n"
         "  --listen HOST:PORT     address to serve HTTPS on (default 127.0.0.1:8443; port 0 picks a free one)\n"
         "  --data-dir DIR         the server's folder: SQLite store, generated TLS pair, account key\n"
         "  --cert, --key          TLS certificate and key (PEM); without them DIR/server.crt and\n"
         "                         DIR/server.key are made on first start (self-signed for localhost)\n"
         "  --database URL         postgresql://user@host:port/db (or a libpq key=value string) for\n"
         "                         PostgreSQL; default: SQLite in DIR/orvane-server.sqlite\n"
         "  --config FILE          settings with the game's HashPrefix (default: assets/config/game.json);\n"
         "                         ORVANE_HASHPREFIX and ORVANE_ACCOUNTKEY override\n"
         "  --threads N            request threads (default 128; one per open connection)\n"
         "  --db-connections N     PostgreSQL connections of this process (default 16)\n"
         "  --replay-window S      seconds a player's salt stays refused (default 3600)\n"
         "  --max-body BYTES       largest request body (default 65536)\n"
         "  --max-depth N          deepest JSON nesting accepted (default 16)\n"
         "  --trusted-proxy ADDR   take the sender's address from X-Forwarded-For on connections from ADDR\n"
         "  --set-gold PLAYER N    set the gold this server knows for a player, then exit\n";
}

Result ServerOptions::Parse(const std::vector<std::string>& args) {
  ServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. Fails without moving when the option is the last argument.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--listen") {
      if (!value(text)) return Result::Failure("--listen needs HOST:PORT");
      // Splits at the last colon because an IPv6 host has colons of its own: "[::1]:8443" gives
      // "[::1]" and "8443". A colon in first place means an empty host and is refused.
      const std::size_t colon = text.rfind(':');
      if (colon == std::string::npos || colon == 0)
        return Result::Failure("--listen needs HOST:PORT, not '" + text + "'");
      options.host = text.substr(0, colon);
      // The brackets only separate an IPv6 address from the port, so "[::1]" is kept as "::1".
      if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']') {
        options.host = options.host.substr(1, options.host.size() - 2);
      }
      if (!ParseNumber<int>(std::string_view(text).substr(colon + 1), options.port, 0, 65535)) {
        return Result::Failure("--listen: '" + text.substr(colon + 1) + "' is not a port");
      }
    } else if (arg == "--data-dir") {
      if (!value(text)) return Result::Failure("--data-dir needs a folder");
      options.dataDir = text;
    } else if (arg == "--cert") {
      if (!value(text)) return Result::Failure("--cert needs a file");
      options.certFile = text;
    } else if (arg == "--key") {
      if (!value(text)) return Result::Failure("--key needs a file");
      options.keyFile = text;
    } else if (arg == "--database") {
      // Empty text is refused because an empty database field already means the default SQLite
      // file.
      if (!value(options.database) || options.database.empty()) return Result::Failure("--database needs a URL");
    } else if (arg == "--config") {
      if (!value(text)) return Result::Failure("--config needs a file");
      options.configFile = text;
    } else if (arg == "--threads") {
      if (!value(text) || !ParseNumber<int>(text, options.threads, 1, 4096)) {
        return Result::Failure("--threads needs a number from 1 to 4096");
      }
    } else if (arg == "--db-connections") {
      if (!value(text) || !ParseNumber<int>(text, options.databaseConnections, 1, 1024)) {
        return Result::Failure("--db-connections needs a number from 1 to 1024");
      }
    } else if (arg == "--replay-window") {
      // The upper limit is 366 days, or 31622400 seconds, so a leap year fits.
      if (!value(text) || !ParseNumber<std::int64_t>(text, options.replayWindowSeconds, 1, 366LL * 24 * 3600)) {
        return Result::Failure("--replay-window needs seconds from 1 to a year");
      }
    } else if (arg == "--max-body") {
      // The upper limit comes to 67108864 bytes.
      if (!value(text) || !ParseNumber<std::size_t>(text, options.maxBodyBytes, 256, 64u * 1024 * 1024)) {
        return Result::Failure("--max-body needs bytes from 256 to 64 MiB");
      }
    } else if (arg == "--max-depth") {
      if (!value(text) || !ParseNumber<std::size_t>(text, options.maxJsonDepth, 1, 1000)) {
        return Result::Failure("--max-depth needs a number from 1 to 1000");
      }
    } else if (arg == "--trusted-proxy") {
      if (!value(options.trustedProxy) || options.trustedProxy.empty()) {
        return Result::Failure("--trusted-proxy needs an address");
      }
    } else if (arg == "--set-gold") {
      std::string player;
      std::int64_t gold = 0;
      // The conditions run from left to right, so the player is taken first and the amount second;
      // a missing one stops the chain before any number is parsed.
      if (!value(player) || !value(text) || !ParseNumber<std::int64_t>(text, gold, 0, 2147483647)) {
        return Result::Failure("--set-gold needs a player id and an amount from 0 to 2147483647");
      }
      // Parse only records the request; carrying it out is left to the caller.
      options.setGold = std::make_pair(player, gold);
    } else {
      return Result::Failure("unknown option '" + arg + "'");
    }
  }
  // Help is answered before the checks below, so "--help" works without a data dir. An unknown
  // option or a bad value still fails first, since that returns from inside the loop.
  if (options.help) return Result::Success(std::move(options));
  if (options.dataDir.empty()) return Result::Failure("--data-dir is required");
  // The two tests differ exactly when one file is given without the other; both or neither pass.
  if (options.certFile.empty() != options.keyFile.empty()) return Result::Failure("--cert and --key go together");
  return Result::Success(std::move(options));
}

}  // namespace orvane::server
