#pragma once

#include <string>
#include <vector>

namespace orvane::server {

// orvane-server from its command line to its exit status: settings, data dir, TLS pair, store,
// then serving until SIGINT or SIGTERM.
int RunServer(const std::string& argv0, const std::vector<std::string>& args);

}  // namespace orvane::server
