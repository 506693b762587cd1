#pragma once

#include <filesystem>

#include "platform/io/IoResult.h"

namespace orvane::server {

// The server's TLS pair when the operator gives none: a self-signed certificate for
// localhost, 127.0.0.1 and ::1, made once as DIR/server.crt with its key DIR/server.key (mode
// 0600). A game trusts it by pointing its CaFile setting at server.crt.
class ServerCertificate {
 public:
  static constexpr const char* CertificateFile = "server.crt";
  static constexpr const char* KeyFile = "server.key";

  // Keeps an existing pair; makes one when both files are missing; refuses half a pair.
  static platform::IoStatus Ensure(const std::filesystem::path& dataDir);
};

}  // namespace orvane::server
