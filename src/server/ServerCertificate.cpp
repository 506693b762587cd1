/*
 * Supplies the TLS pair the server makes for itself, writing it into the data dir as two PEM
 * files. Ensure looks at the disk first and builds a key, a certificate and its extensions in
 * memory only when neither file is there. The key file is written and closed before the
 * certificate file is created, and a write that fails after that first step removes both. The key
 * and the certificate have owning pointers, so each early return frees them.
 */
#include "server/ServerCertificate.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace orvane::server {

using platform::IoStatus;
namespace fs = std::filesystem;

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};

// The certificate is passed as both issuer and subject because it signs itself. The "hash" value
// is worked out from the public key, so the key must already be set on the certificate.
// X509_add_ext stores its own copy, which is why the extension is freed here either way.
bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// Opens a new file for writing with the given mode; refuses to reuse an existing one.
FILE* CreateFile(const fs::path& path, mode_t mode) {
  // O_EXCL makes the open fail if the name exists, so two servers starting together cannot
  // overwrite each other's file. The mode applies from creation, so the key is at no moment
  // readable by other users.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "wb");
  // A failed fdopen leaves the descriptor open; after success, fclose closes it.
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

IoStatus ServerCertificate::Ensure(const fs::path& dataDir) {
  const fs::path certPath = dataDir / CertificateFile;
  const fs::path keyPath = dataDir / KeyFile;
  std::error_code ec;
  const bool haveCert = fs::exists(certPath, ec);
  const bool haveKey = fs::exists(keyPath, ec);
  if (haveCert && haveKey) return IoStatus::Success();
  if (haveCert != haveKey) {
    return IoStatus::Failure("only one of " + certPath.string() + " and " + keyPath.string() +
                             " exists; remove it or give --cert and --key");
  }

  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, CertFree> cert(X509_new());
  if (!key || !cert) return IoStatus::Failure("OpenSSL could not make a key pair");
  X509* c = cert.get();
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(c, 2);
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) return IoStatus::Failure("no random bytes for the certificate");
  // Clearing the top bit keeps the serial positive within its 16 bytes: a first byte of 0xff
  // becomes 0x7f.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(c));
  BN_free(number);
  // Starts an hour in the past, so a client whose clock runs slightly behind still accepts a fresh
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 825L * 24 * 3600);
  X509_set_pubkey(c, key.get());
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("orvane-server"), -1, -1,
                             0);
  X509_set_issuer_name(c, name);
  // Its own authority, so a client can name this file as the one CA it trusts.
  const bool extended = AddExtension(c, NID_basic_constraints, "critical,CA:TRUE") &&
                        AddExtension(c, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
                        AddExtension(c, NID_ext_key_usage, "serverAuth") &&
                        AddExtension(c, NID_subject_key_identifier, "hash") &&
                        AddExtension(c, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
  if (!extended) return IoStatus::Failure("OpenSSL could not build the certificate");
  // Signing comes last because the signature covers every field set above; a later change would
  // invalidate it.
  if (X509_sign(c, key.get(), EVP_sha256()) == 0) return IoStatus::Failure("OpenSSL could not sign the certificate");

  FILE* keyFile = CreateFile(keyPath, 0600);
  if (keyFile == nullptr) return IoStatus::Failure("cannot create " + keyPath.string());
  const bool keyWritten = PEM_write_PrivateKey(keyFile, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  const bool keyClosed = std::fclose(keyFile) == 0;
  // The close counts as part of the write, since buffered bytes may fail to reach the disk only
  // then.
  FILE* certFile = keyWritten && keyClosed ? CreateFile(certPath, 0644) : nullptr;
  bool certWritten = false;
  if (certFile != nullptr) {
    certWritten = PEM_write_X509(certFile, c) == 1;
    // fclose stands first in the condition so that the file is closed even when the write failed.
    certWritten = std::fclose(certFile) == 0 && certWritten;
  }
  if (!certWritten) {
    // Half a pair would make the next start refuse; leave nothing behind.
    fs::remove(keyPath, ec);
    fs::remove(certPath, ec);
    return IoStatus::Failure("cannot write " + certPath.string() + " and " + keyPath.string());
  }
  return IoStatus::Success();
}

}  // namespace orvane::server
