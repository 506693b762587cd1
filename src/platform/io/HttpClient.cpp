/*
 * Runs HTTP requests on a curl multi handle without starting threads of its own. Send builds a
 * Transfer that owns everything one request needs and queues it; Poll moves the data, collects
 * finished transfers and calls their completions; Wait sleeps until there is something for Poll to
 * do. Requests that cannot start are queued too, so completions run from Poll and not from inside
 * Send. Nothing progresses unless Poll is called again and again, and as the lists are not locked,
 * one client belongs to one thread.
 */
#include "platform/io/HttpClient.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Settings.h"

namespace orvane::platform {

namespace {

// The flag is shared by every client in the process, so the library is set up once, before the
// first multi handle.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns a view into the caller's text. Line ends are cut at the back because curl hands over
// header lines with their CRLF.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Loopback never goes through a proxy, whatever the environment says about other hosts.
std::string NoProxyList() {
  std::string list;
  // The lower-case name wins; an unset or empty one falls through to the next.
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
      list = value;
      break;
    }
  }
  if (list == "*") return list;
  if (!list.empty()) list += ',';
  list += "127.0.0.1,localhost,::1";
  return list;
}

bool IsWebUrl(std::string_view url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  bool ok = false;
  std::string text(url);
  // With no flags, curl refuses an address without a scheme instead of guessing one.
  if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr) {
      std::string_view s(scheme);
      ok = s == "https" || s == "http";
    }
    // curl allocates the string, so it is freed only after the view on it is done; curl_free
    // accepts null.
    curl_free(scheme);
  }
  curl_url_cleanup(parsed);
  return ok;
}

// A request can lower the client's limit but not raise it; 0 asks for the full limit.
std::size_t BodyLimit(const HttpRequest& request) {
  const std::size_t asked = request.MaxResponseBytes;
  return asked == 0 || asked > HttpClient::MaxResponseBytes ? HttpClient::MaxResponseBytes : asked;
}

}  // namespace

// Accepts https to any host, and plain http only to this machine. Scheme and host come from curl's
// own parser, so user names, ports and paths in the address cannot be mistaken for the host.
bool HttpClient::IsSecureOrLoopbackUrl(std::string_view url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  bool ok = false;
  std::string text(url);
  if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr) {
      const std::string_view s(scheme);
      std::string h(host);
      for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const bool loopback = h == "localhost" || h == "[::1]" ||
                            (h.rfind("127.", 0) == 0 && h.find_first_not_of("0123456789.") == std::string::npos);
      ok = s == "https" || (s == "http" && loopback);
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return ok;
}

// curl keeps raw pointers to this object and its members while a transfer runs, so it must not
// move in memory; the lists therefore hold it by unique_ptr.
struct HttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpRequest request;
  Completion completion;
  HttpResponse response;
  std::shared_ptr<const std::string> extraCaPem;
  std::string failure;  // set when the transfer could not be started
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still refers to the header list. By then it must have
  // left the multi handle, which Poll and the client's destructor see to.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headerList != nullptr) curl_slist_free_all(headerList);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never exceeds the limit: with 900 bytes held and a
    // limit of 1000, a chunk of 200 is refused.
    if (self->response.Body.size() + bytes > BodyLimit(self->request)) {
      self->tooLarge = true;
      return 0;  // aborts the transfer
    }
    self->response.Body.append(data, bytes);
    return bytes;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.substr(0, 5) == "HTTP/") {
      // A new status line (after "100 Continue", say): only the last block belongs to the answer.
      self->response.Headers.Clear();
      return bytes;
    }
    // Splits at the first colon, so values may contain more of them. The blank line that ends the
    // headers has none and is skipped.
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
      std::string_view name = Trim(line.substr(0, colon));
      if (!name.empty()) self->response.Headers.Add(name, Trim(line.substr(colon + 1)));
    }
    return bytes;
  }

  // Trusts the extra CA certificates beside whatever the library already loaded.
  static CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
    auto* self = static_cast<Transfer*>(user);
    // Each early exit returns CURLE_OK, so the connection goes on and is verified against the CAs
    // already loaded.
    if (!self->extraCaPem || self->extraCaPem->empty()) return CURLE_OK;
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    // The BIO reads the PEM text in place without copying it; the transfer's shared pointer keeps
    // that text alive.
    BIO* bio = BIO_new_mem_buf(self->extraCaPem->data(), static_cast<int>(self->extraCaPem->size()));
    if (store == nullptr || bio == nullptr) {
      BIO_free(bio);
      return CURLE_OK;
    }
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      // The store takes its own reference, so ours is released right after. The loop allows
      // several certificates in one file.
      X509_STORE_add_cert(store, cert);
      X509_free(cert);
    }
    BIO_free(bio);
    // The end of the PEM text leaves a "no start line" error queued; it means nothing.
    ERR_clear_error();
    return CURLE_OK;
  }
};

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> active;
  std::vector<std::unique_ptr<Transfer>> failedToStart;
  // Incremented before use, so the first id is 1.
  RequestId nextId = 0;
  std::string noProxy;
  std::filesystem::path fallbackCaFile;
  std::string caPath;
  // Text of the last CA file that loaded, valid for caPath only; null after a failed load.
  std::shared_ptr<const std::string> caPem;
  bool caErrorReported = false;
};

HttpClient::HttpClient(Runtime& runtime) : HttpClient(runtime.log()) { _runtime = &runtime; }

HttpClient::HttpClient(Log& log) : _log(log), _impl(std::make_unique<Impl>()) {
  GlobalInit();
  _impl->multi = curl_multi_init();
  if (_impl->multi == nullptr) _log.Error("http: the transfer library did not start; requests will fail");
  _impl->noProxy = NoProxyList();
}

// Each easy handle has to leave the multi handle before it is cleaned up, and the multi handle
// goes last. Requests still pending are dropped without calling their completions.
HttpClient::~HttpClient() {
  if (_runtime != nullptr) _runtime->RemoveSystem(this);
  for (auto& transfer : _impl->active) {
    if (_impl->multi != nullptr && transfer->easy != nullptr) curl_multi_remove_handle(_impl->multi, transfer->easy);
  }
  _impl->active.clear();
  _impl->failedToStart.clear();
  if (_impl->multi != nullptr) curl_multi_cleanup(_impl->multi);
}

void HttpClient::SetExtraCaFile(std::filesystem::path file) { _impl->fallbackCaFile = std::move(file); }

// The "CaFile" setting takes precedence over the file given to SetExtraCaFile. It is looked up for
// each request, so a changed setting applies from the next Send.
std::string HttpClient::ExtraCaPath() const {
  if (_runtime != nullptr) {
    if (const Settings* settings = _runtime->Find<Settings>(); settings != nullptr && settings->Has("CaFile")) {
      return settings->GetString("CaFile");
    }
  }
  return _impl->fallbackCaFile.string();
}

// Good text is cached by path, so later edits to the same file are not picked up while it stays
// cached. A failed load is tried again on each request, but logged once per path in a row. Running
// transfers share ownership of the text and keep theirs when the cache changes.
std::shared_ptr<const std::string> HttpClient::ExtraCaPem() {
  std::string path = ExtraCaPath();
  if (path.empty()) return nullptr;
  if (path == _impl->caPath && _impl->caPem) return _impl->caPem;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || text.str().find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
    if (!_impl->caErrorReported || path != _impl->caPath) {
      _log.Error("http: the CA file " + path + " holds no readable certificate; only the system's CAs are trusted");
    }
    _impl->caErrorReported = true;
    _impl->caPath = path;
    _impl->caPem.reset();
    return nullptr;
  }
  _impl->caErrorReported = false;
  _impl->caPath = path;
  _impl->caPem = std::make_shared<const std::string>(text.str());
  return _impl->caPem;
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Completion onComplete) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = ++_impl->nextId;
  transfer->request = std::move(request);
  transfer->completion = std::move(onComplete);
  const RequestId id = transfer->id;

  // Takes over the transfer and returns its id as usual; the reason reaches the completion at the
  // next Poll.
  auto fail = [&](std::string why) {
    transfer->failure = std::move(why);
    _impl->failedToStart.push_back(std::move(transfer));
    return id;
  };
  if (_impl->multi == nullptr) return fail("the transfer library is not available");
  if (!IsWebUrl(transfer->request.Url)) return fail("not an http or https address");
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) return fail("the transfer library could not make a request");

  CURL* easy = transfer->easy;
  Transfer* raw = transfer.get();
  // Refers to the transfer's own copy, not the moved-from parameter. That matters for the body,
  // which curl does not copy.
  const HttpRequest& r = raw->request;
  curl_easy_setopt(easy, CURLOPT_URL, r.Url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Redirects are not followed; a 3xx answer goes to the caller as it is.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOPROXY, _impl->noProxy.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, raw->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
  // Zero or less keeps curl's defaults, which set no limit on the whole transfer.
  if (r.ConnectTimeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(r.ConnectTimeoutSeconds));
  if (r.TimeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(r.TimeoutSeconds));

  if (r.Method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    // Any method but GET is sent like a POST with its body, and CURLOPT_CUSTOMREQUEST then changes
    // just the verb. curl adds a form Content-Type unless the caller's headers set one.
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.Body.data());
    // The explicit size allows bodies with NUL bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body.size()));
    if (r.Method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.Method.c_str());
  }

  for (const auto& [name, value] : r.Headers.Fields()) {
    // "Name;" is curl's way to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // curl copies the line, so the local string may go away.
    raw->headerList = curl_slist_append(raw->headerList, line.c_str());
  }
  // The server answers at once; waiting for "100 Continue" only costs a round trip.
  if (!r.Headers.Has("Expect")) raw->headerList = curl_slist_append(raw->headerList, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, raw->headerList);

  raw->extraCaPem = ExtraCaPem();
  if (raw->extraCaPem) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Transfer::OnSslContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, raw);
  }
  curl_easy_setopt(easy, CURLOPT_PRIVATE, raw);

  if (CURLMcode added = curl_multi_add_handle(_impl->multi, easy); added != CURLM_OK) {
    return fail(curl_multi_strerror(added));
  }
  // Ownership passes to the active list only after curl accepts the handle; until then, fail can
  // still take the transfer.
  _impl->active.push_back(std::move(transfer));
  return id;
}

IoResult<std::shared_ptr<HttpWebRequest>> HttpClient::PostWebRequest(std::string_view url, std::string body,
                                                                     const HttpHeaders& headers) {
  using Result = IoResult<std::shared_ptr<HttpWebRequest>>;
  // A bad address is reported right here; any later failure arrives through the handle.
  if (!IsWebUrl(url)) return Result::Failure("not an http or https address");
  auto handle = std::make_shared<HttpWebRequest>();
  HttpRequest request;
  request.Method = "POST";
  request.Url = std::string(url);
  request.Headers = headers;
  request.Body = std::move(body);
  // The completion shares ownership of the handle, so it stays valid even if the caller lets go of
  // it.
  Send(std::move(request), [handle](const HttpRequest&, const HttpResult& result) { handle->Finish(result); });
  return Result::Success(std::move(handle));
}

// Gathers everything that has ended into a local list first and calls completions afterwards. A
// request that fails to start inside a completion is therefore reported by the next Poll.
void HttpClient::Poll() {
  std::vector<std::unique_ptr<Transfer>> finished;
  finished.swap(_impl->failedToStart);

  if (_impl->multi != nullptr && !_impl->active.empty()) {
    int running = 0;
    curl_multi_perform(_impl->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_impl->multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      // Copied before the handle is removed, because removal invalidates the message.
      const CURLcode code = message->data.result;
      curl_multi_remove_handle(_impl->multi, easy);
      auto it = std::find_if(_impl->active.begin(), _impl->active.end(),
                             [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
      if (it == _impl->active.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(*it);
      _impl->active.erase(it);
      if (code != CURLE_OK) {
        // Tested first, since curl itself only sees a refused write and would describe it as such.
        if (transfer->tooLarge) {
          transfer->failure = "response larger than " + std::to_string(BodyLimit(transfer->request)) + " bytes";
        } else if (transfer->errorBuffer[0] != '\0') {
          transfer->failure = transfer->errorBuffer;
        } else {
          transfer->failure = curl_easy_strerror(code);
        }
      }
      finished.push_back(std::move(transfer));
    }
  }

  // Completions may send new requests; the lists above are settled by now.
  for (auto& transfer : finished) {
    HttpResult result;
    // Any HTTP status counts as a response, so a 404 arrives in Response; Error is set only when
    // the transfer itself failed. Transfers that never started carry a failure text, which keeps
    // their possibly null handle away from curl_easy_getinfo.
    if (transfer->failure.empty()) {
      long status = 0;
      curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
      transfer->response.StatusCode = static_cast<int>(status);
      result.Response = std::move(transfer->response);
    } else {
      result.Error = transfer->failure;
    }
    if (transfer->completion) {
      // A throwing handler must not keep the remaining completions from running.
      try {
        transfer->completion(transfer->request, result);
      } catch (const std::exception& e) {
        _log.Error(std::string("http: a completion handler failed: ") + e.what());
      }
    }
  }
}

// Moves no data for the caller to rely on, so a Poll has to follow. It returns early on network
// activity, and at once when nothing is active or when a failed start is waiting to be reported.
void HttpClient::Wait(std::chrono::milliseconds atMost) {
  if (_impl->multi == nullptr || _impl->active.empty()) return;
  if (!_impl->failedToStart.empty()) return;
  int descriptors = 0;
  curl_multi_poll(_impl->multi, nullptr, 0, static_cast<int>(atMost.count()), &descriptors);
}

// Includes failed starts not yet reported. Transfers whose completions are being run by Poll no
// longer count.
std::size_t HttpClient::ActiveCount() const { return _impl->active.size() + _impl->failedToStart.size(); }

}  // namespace orvane::platform
