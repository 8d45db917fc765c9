#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/status.h"
#include "engine/scene/routine.h"

namespace engine {

enum class HttpErrorKind { None, BadAddress, Connect, Timeout, TooLarge, Transfer, Cancelled };

struct HttpOptions {
  // Longest body accepted; 0 takes the text cap of the settings ("net.maxTextBytes").
  uint64_t maxBytes = 0;
};

// One GET. Any HTTP reply, whatever its status code, is a reply (status() ok);
// errors are transport failures: no connection, time-outs, an oversized or cut
// body. ErrorKind() says which, for a caller that answers them differently.
class HttpClient;

class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  // Ok while running and after a reply; the error once the transfer failed.
  const Status& status() const { return outcome_; }
  HttpErrorKind ErrorKind() const { return errorKind_; }
  long StatusCode() const { return status_; }  // 0 until a reply was received
  const std::string& Text() const { return body_; }
  // Hands the body over without a copy; Text() is empty afterwards.
  std::string TakeText() { return std::move(body_); }
  uint64_t BytesReceived() const { return received_; }
  // 0..1 while the length is known, 0 while unknown, 1 once done without error.
  float Progress() const;
  // Ends the transfer now; the request is done with a Cancelled error.
  void Cancel();

 private:
  friend class HttpClient;
  struct Private {};

 public:
  HttpRequest(Private, std::string url, uint64_t maxBytes);

 private:
  static size_t OnData(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, int64_t total, int64_t now, int64_t, int64_t);
  void Finish(HttpErrorKind kind, std::string error);

  std::string url_;
  uint64_t maxBytes_;
  HttpClient* client_ = nullptr;
  void* easy_ = nullptr;
  bool done_ = false;
  bool overCap_ = false;
  HttpErrorKind errorKind_ = HttpErrorKind::None;
  Status outcome_;
  long status_ = 0;
  std::string body_;
  uint64_t received_ = 0;
  int64_t expected_ = 0;
  int64_t transferred_ = 0;
  char curlError_[256] = {};
};

// The HTTP client on libcurl's multi interface. It has no threads of its own:
// the frame loop calls Poll() (through NetPoll()) and Poll() never blocks.
class HttpClient {
 public:
  // The client, brought up (with libcurl and its TLS library) on first use.
  static HttpClient& Get();
  // The client when something has used it, else nullptr: a run that never
  // asks for the network never starts it.
  static HttpClient* IfStarted();

  // Starts a GET of an http:// or https:// address; other addresses end at once with an error.
  std::shared_ptr<HttpRequest> Get(const std::string& url);
  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options);

  // Moves every transfer on and completes the finished ones. A request that only
  // the client still holds is abandoned and cancelled.
  void Poll();
  // Sleeps until there is network activity or maxMs passed; for tools and tests, not the frame loop.
  void Wait(int maxMs);
  size_t ActiveCount() const { return active_.size(); }
  void CancelAll();

  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  HttpClient();
  void Remove(HttpRequest& request);

  void* multi_ = nullptr;
  std::vector<std::shared_ptr<HttpRequest>> active_;
  friend class HttpRequest;
};

// co_await request: resumes a routine once the request is done. Await a named
// handle: a temporary one would be gone with the expression.
inline WaitDone<HttpRequest> operator co_await(const std::shared_ptr<HttpRequest>& request) {
  return {&request};
}
WaitDone<HttpRequest> operator co_await(std::shared_ptr<HttpRequest>&& request) = delete;

}  // namespace engine
