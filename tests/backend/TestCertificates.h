#pragma once

#include <string>

struct evp_pkey_st;
struct x509_st;

namespace orvane::backendtest {

// A throw-away CA and a server certificate it signed for 127.0.0.1 and localhost, made with
// OpenSSL when first asked for and kept for the rest of the test run.
class TestCertificates {
 public:
  static const TestCertificates& Shared();
  // Another CA, for a client that must not trust the server.
  static const TestCertificates& Stranger();

  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;
  ~TestCertificates();

  x509_st* ServerCertificate() const { return _serverCert; }
  evp_pkey_st* ServerKey() const { return _serverKey; }
  const std::string& CaPem() const { return _caPem; }
  // Writes the CA certificate to a file a client can be pointed at.
  bool WriteCaFile(const std::string& path) const;

 private:
  TestCertificates();

  evp_pkey_st* _caKey = nullptr;
  x509_st* _caCert = nullptr;
  evp_pkey_st* _serverKey = nullptr;
  x509_st* _serverCert = nullptr;
  std::string _caPem;
};

}  // namespace orvane::backendtest
