/*
 * Builds a certificate authority and a server certificate signed by it, all in memory with fresh
 * P-256 keys. The constructor makes the CA pair first, because the server certificate takes its
 * issuer name, authority key identifier and signature from it, and then keeps the CA certificate
 * as PEM text for clients. The instance owns the keys and certificates until its destructor, so
 * the raw pointers from its getters must not be freed by callers.
 */
#include "backend/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace orvane::backendtest {

namespace {

[[noreturn]] void Fail(const char* what) {
  // A test machine without working OpenSSL cannot run these tests at all.
  std::fprintf(stderr, "test certificates: %s failed\n", what);
  std::abort();
}

EVP_PKEY* NewKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (key == nullptr) Fail("key generation");
  return key;
}

// The context lets OpenSSL work out values that depend on other certificates: "hash" reads the
// public key of cert, and "keyid:always" reads the key identifier of authority. Both must
// therefore be set before the call.
void AddExtension(X509* cert, X509* authority, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, authority, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr || X509_add_ext(cert, ext, -1) != 1) Fail("certificate extension");
  // X509_add_ext stores its own copy, so this one is still ours to free.
  X509_EXTENSION_free(ext);
}

X509* NewCertificate(const char* commonName, long serial, EVP_PKEY* key, X509* authority, EVP_PKEY* authorityKey,
                     bool isCa) {
  X509* cert = X509_new();
  if (cert == nullptr) Fail("certificate allocation");
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Starting an hour in the past keeps a small clock difference from making the certificate not
  // yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // Without an authority the certificate issues itself, which is why its subject name is filled in
  // before this point.
  X509* signer = authority != nullptr ? authority : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(signer));
  if (isCa) {
    AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
  } else {
    AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    // Clients that connect by address match it against the IP entry here, not against the common
    // name.
    AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
  }
  // The signature covers all the fields above, so a change made after this line would invalidate
  // it.
  if (X509_sign(cert, authorityKey, EVP_sha256()) == 0) Fail("certificate signing");
  return cert;
}

}  // namespace

TestCertificates::TestCertificates() {
  _caKey = NewKey();
  _caCert = NewCertificate("Orvane Test CA", 1, _caKey, nullptr, _caKey, true);
  _serverKey = NewKey();
  _serverCert = NewCertificate("127.0.0.1", 2, _serverKey, _caCert, _caKey, false);
  BIO* bio = BIO_new(BIO_s_mem());
  if (bio == nullptr || PEM_write_bio_X509(bio, _caCert) != 1) Fail("PEM encoding");
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  // The data pointer refers to the buffer inside the BIO, so the text is copied before BIO_free.
  _caPem.assign(data, static_cast<std::size_t>(size));
  BIO_free(bio);
}

TestCertificates::~TestCertificates() {
  X509_free(_serverCert);
  EVP_PKEY_free(_serverKey);
  X509_free(_caCert);
  EVP_PKEY_free(_caKey);
}

const TestCertificates& TestCertificates::Shared() {
  static const TestCertificates certificates;
  return certificates;
}

const TestCertificates& TestCertificates::Stranger() {
  // This is a separate static object from the one in Shared(). Both CAs carry the same name, but
  // their keys differ, so neither verifies the other's server certificate.
  static const TestCertificates certificates;
  return certificates;
}

bool TestCertificates::WriteCaFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << _caPem;
  return static_cast<bool>(out);
}

}  // namespace orvane::backendtest
