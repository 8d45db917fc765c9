/*
 * Runs HTTP GETs on libcurl, which is loaded at run time and driven from the caller's thread.
 * HttpClient::Get sets up an easy handle, adds it to the multi handle and keeps the request in
 * active_. Poll then moves the transfers, during which OnData and OnProgress fill the request, and
 * closes each finished one with Remove followed by Finish. Cancel takes the same two steps early.
 * Failures to start come back as requests that are already done, so callers have one path for
 * errors.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/status.h"
#include "engine/net/net_config.h"
#include "engine/os/shared_library.h"

namespace engine {
namespace {

// libcurl and the TLS stack under it (dozens of libraries, some of which set
// themselves up as they load) are loaded with the first request, so a run that
// never reaches the network never pays for them.
struct CurlApi {
  // decltype takes the signatures from curl's header without referring to the symbols, so the
  // program needn't link against the library.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
};

CurlApi loaded;

TS_DLOPEN_NOTE(curlNote, "[{\"soname\":[\"" TS_CURL_LIBRARY
                         "\"],\"feature\":\"downloads\","
                         "\"description\":\"HTTP for downloaded levels, pages and pictures\","
                         "\"priority\":\"recommended\"}]");

// Loads libcurl once; the error (logged once) when it or one of its calls is missing.
const Status& LoadCurl() {
  // The initializer of a static runs once, so a failed load is not tried again and later callers
  // get the same status.
  static const Status status = [] {
    SharedLibrary lib(TS_CURL_LIBRARY);
    lib.Bind(loaded.global_init, "curl_global_init");
    lib.Bind(loaded.multi_init, "curl_multi_init");
    lib.Bind(loaded.multi_cleanup, "curl_multi_cleanup");
    lib.Bind(loaded.easy_init, "curl_easy_init");
    lib.Bind(loaded.easy_cleanup, "curl_easy_cleanup");
    lib.Bind(loaded.easy_setopt, "curl_easy_setopt");
    lib.Bind(loaded.multi_add_handle, "curl_multi_add_handle");
    lib.Bind(loaded.multi_remove_handle, "curl_multi_remove_handle");
    lib.Bind(loaded.multi_perform, "curl_multi_perform");
    lib.Bind(loaded.multi_info_read, "curl_multi_info_read");
    lib.Bind(loaded.easy_getinfo, "curl_easy_getinfo");
    lib.Bind(loaded.easy_strerror, "curl_easy_strerror");
    lib.Bind(loaded.multi_poll, "curl_multi_poll");
    Status loadedLib = lib.status();
    if (!loadedLib.ok()) Log::Error("net: " + loadedLib.error() + "; downloads are off for this run");
    return loadedLib;
  }();
  return status;
}

// Only reached once LoadCurl() succeeded: every handle comes from it.
const CurlApi& Curl() { return loaded; }

// The class holds its handles as void*, which keeps curl's header out of its own; these two cast
// them back.
CURL* Easy(void* p) { return static_cast<CURL*>(p); }
CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

bool IsHttpAddress(const std::string& url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

// Codes not listed, such as TLS failures, become Transfer. Poll checks for a body over the cap
// before it asks here.
HttpErrorKind KindOf(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpErrorKind::Connect;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpErrorKind::TooLarge;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpErrorKind::BadAddress;
    default:
      return HttpErrorKind::Transfer;
  }
}

}  // namespace

HttpRequest::HttpRequest(Private, std::string url, uint64_t maxBytes)
    : url_(std::move(url)), maxBytes_(maxBytes) {}

HttpRequest::~HttpRequest() {
  // Remove and a failed start set easy_ to null, so the handle isn't freed twice.
  if (easy_ != nullptr) Curl().easy_cleanup(Easy(easy_));
}

float HttpRequest::Progress() const {
  // Success comes first because a reply of unknown length leaves expected_ at 0 and would
  // otherwise show 0 when done. With a known length, 250 of 1000 bytes gives 0.25.
  if (done_ && outcome_.ok()) return 1.0f;
  if (expected_ <= 0) return 0.0f;
  return std::clamp(static_cast<float>(static_cast<double>(transferred_) / static_cast<double>(expected_)),
                    0.0f, 1.0f);
}

void HttpRequest::Cancel() {
  // A finished request keeps its outcome; cancelling late doesn't turn a reply into an error.
  if (done_) return;
  // Remove drops the client's reference, so the caller must hold one of its own for Finish to work
  // on a living object.
  if (client_ != nullptr) client_->Remove(*this);
  Finish(HttpErrorKind::Cancelled, "request cancelled: " + url_);
}

size_t HttpRequest::OnData(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<HttpRequest*>(self);
  const size_t n = size * count;
  // Checked before the append, so body_ never grows past the cap: with a cap of 1000 and 900
  // received, a block of 200 is refused whole.
  if (r->received_ + n > r->maxBytes_) {
    r->overCap_ = true;
    return 0;  // makes curl end the transfer with a write error
  }
  r->body_.append(data, n);
  r->received_ += n;
  return n;
}

int HttpRequest::OnProgress(void* self, int64_t total, int64_t now, int64_t, int64_t) {
  auto* r = static_cast<HttpRequest*>(self);
  r->expected_ = total;
  r->transferred_ = now;
  // Any other value would make curl abort the transfer.
  return 0;
}

void HttpRequest::Finish(HttpErrorKind kind, std::string error) {
  done_ = true;
  errorKind_ = kind;
  outcome_ = kind == HttpErrorKind::None ? Status::Ok() : Status::Error(std::move(error));
  // A partial body is dropped, so Text() can't be mistaken for a complete reply.
  if (kind != HttpErrorKind::None) body_.clear();
}

namespace {
// Separate from the static in Get(), so IfStarted can look for a client without creating one.
std::atomic<HttpClient*> started{nullptr};
}  // namespace

HttpClient& HttpClient::Get() {
  static HttpClient instance;
  started.store(&instance, std::memory_order_release);
  return instance;
}

HttpClient* HttpClient::IfStarted() { return started.load(std::memory_order_acquire); }

HttpClient::HttpClient() {
  // On failure multi_ stays null, and Get then ends its requests with a Transfer error.
  if (!LoadCurl().ok() || Curl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
  multi_ = Curl().multi_init();
  Log::Debug("net: client started");
}

HttpClient::~HttpClient() {
  started.store(nullptr, std::memory_order_release);
  // Each transfer must leave the multi handle before that handle is cleaned up.
  CancelAll();
  if (multi_ != nullptr) Curl().multi_cleanup(Multi(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) { return Get(url, HttpOptions{}); }

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
  const NetConfig config = NetConfig::FromSettings();
  const uint64_t cap = options.maxBytes > 0 ? options.maxBytes : config.maxTextBytes;
  auto request = std::make_shared<HttpRequest>(HttpRequest::Private{}, url, cap);
  if (!IsHttpAddress(url)) {
    request->Finish(HttpErrorKind::BadAddress, "unsupported address: " + url);
    return request;
  }
  CURL* easy = multi_ != nullptr ? Curl().easy_init() : nullptr;
  if (easy == nullptr) {
    if (easy != nullptr) Curl().easy_cleanup(easy);
    request->Finish(HttpErrorKind::Transfer, "cannot start a request for " + url);
    return request;
  }
  request->easy_ = easy;
  request->client_ = this;
  Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Lets Poll get from a finished curl handle back to its request.
  Curl().easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are limited to the same protocols, so a server can't send the client on to a file
  // address.
  Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, config.maxRedirects);
  Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config.connectTimeoutSeconds * 1000));
  Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(config.timeoutSeconds * 1000));
  // Ends a transfer that stays below this rate for lowSpeedSeconds; a limit of 0 leaves the check
  // off.
  if (config.lowSpeedBytesPerSecond > 0) {
    Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, config.lowSpeedBytesPerSecond);
    Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, config.lowSpeedSeconds);
  }
  // Keeps curl from using signals, which would affect the whole process.
  Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes curl check that the certificate matches the host name, beyond the check of
  // its chain above.
  Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!config.caBundle.empty()) Curl().easy_setopt(easy, CURLOPT_CAINFO, config.caBundle.c_str());
  // Lets curl refuse a reply by its announced length; OnData also counts the decoded bytes, which
  // covers replies with no length or that grow when unpacked.
  Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
  Curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  Curl().easy_setopt(easy, CURLOPT_USERAGENT, "twinspot/" TS_VERSION);
  Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnData);
  Curl().easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  Curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpRequest::OnProgress);
  Curl().easy_setopt(easy, CURLOPT_XFERINFODATA, request.get());
  // Progress calls are off by default in curl, so OnProgress would not run without this.
  Curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  // Curl writes into this buffer while the handle lives, so it belongs to the request.
  Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_);
  if (Curl().multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
    Curl().easy_cleanup(easy);
    request->easy_ = nullptr;
    request->Finish(HttpErrorKind::Transfer, "cannot start a request for " + url);
    return request;
  }
  // This reference keeps the request alive while curl holds raw pointers to it.
  active_.push_back(request);
  return request;
}

void HttpClient::Remove(HttpRequest& request) {
  if (request.easy_ != nullptr) {
    // Curl wants a handle detached from the multi handle before it is cleaned up.
    Curl().multi_remove_handle(Multi(multi_), Easy(request.easy_));
    Curl().easy_cleanup(Easy(request.easy_));
    request.easy_ = nullptr;
  }
  request.client_ = nullptr;
  // Comes last because it may release the last reference and destroy the request.
  std::erase_if(active_, [&](const std::shared_ptr<HttpRequest>& r) { return r.get() == &request; });
}

void HttpClient::Poll() {
  if (active_.empty()) return;
  // Nobody can read these replies any more; end them instead of finishing the transfer.
  std::vector<std::shared_ptr<HttpRequest>> abandoned;
  for (const auto& r : active_) {
    // A count of 1 means active_ holds the sole reference. Collecting first is needed because
    // Cancel erases from active_, which would break this loop.
    if (r.use_count() == 1) abandoned.push_back(r);
  }
  for (const auto& r : abandoned) r->Cancel();

  int running = 0;
  Curl().multi_perform(Multi(multi_), &running);
  int queued = 0;
  while (CURLMsg* msg = Curl().multi_info_read(Multi(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    HttpRequest* raw = nullptr;
    Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    if (raw == nullptr) continue;
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& r) { return r.get() == raw; });
    if (it == active_.end()) continue;
    // Holds the request through Remove, which takes it out of active_.
    std::shared_ptr<HttpRequest> request = *it;
    // Result and status are read before Remove, since cleaning up the handle invalidates msg.
    const CURLcode code = msg->data.result;
    long status = 0;
    Curl().easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    request->status_ = status;
    Remove(*request);
    // CURLE_OK means the transfer completed, so a 404 also finishes without error and shows in
    // StatusCode().
    if (code == CURLE_OK) {
      request->Finish(HttpErrorKind::None, {});
    } else if (request->overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
      request->Finish(HttpErrorKind::TooLarge, "reply from " + request->url_ + " is larger than " +
                                                   std::to_string(request->maxBytes_) + " bytes");
    } else {
      // The buffer has the more specific text when curl filled it; otherwise the general text for
      // the code is used.
      std::string detail = request->curlError_[0] != '\0' ? request->curlError_ : Curl().easy_strerror(code);
      request->Finish(KindOf(code), detail + " (" + request->url_ + ")");
    }
  }
}

void HttpClient::Wait(int maxMs) {
  if (active_.empty()) return;
  // This waits without completing anything; Poll must follow to handle what arrived.
  Curl().multi_poll(Multi(multi_), nullptr, 0, maxMs, nullptr);
}

void HttpClient::CancelAll() {
  // Iterates over a copy because each Cancel erases its request from active_.
  std::vector<std::shared_ptr<HttpRequest>> all = active_;
  for (const auto& r : all) r->Cancel();
}

}  // namespace engine
