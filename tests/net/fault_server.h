/*
 * Runs an HTTP or HTTPS server on a free loopback port, answering each GET from a table of routes
 * that can delay, cut short, chunk or redirect the reply. The constructor returns once the server
 * is running; tests then add routes and build addresses with Url, and later ask how often a path
 * was requested. Handlers run outside the test's thread, so the routes and counts are shared under
 * one mutex.
 */
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tests/net/net_test_support.h"

namespace nettest {

// An HTTP server in a thread of the test that misbehaves on purpose.
class FaultServer {
 public:
  enum class Mode { Reply, Slow, Truncated, Redirect, Chunked };
  struct Route {
    Mode mode = Mode::Reply;
    int status = 200;
    std::string body;
    std::string location;
  };

  // With a certificate and key it speaks TLS.
  explicit FaultServer(const std::string& certPath = {}, const std::string& keyPath = {}) {
    if (certPath.empty()) {
      server_ = std::make_unique<httplib::Server>();
    } else {
      server_ = std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str());
      tls_ = true;
    }
    // One request per connection, so stopping never waits for an idle keep-alive.
    server_->set_keep_alive_max_count(1);
    // One handler takes every path and looks the route up per request, so routes can be added
    // while the server runs.
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    // Bound before the thread starts, so the port is known by the time the constructor returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FaultServer() {
    // Set before stop() so that a slow handler leaves its loop within about 50 ms; otherwise the
    // join could wait up to 5 s.
    stopping_ = true;
    server_->stop();
    thread_.join();
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  void Add(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  std::string Url(const std::string& path) const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
  }
  int Requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
  }
  int Port() const { return port_; }

 private:
  void Handle(const httplib::Request& req, httplib::Response& res) {
    Route route;
    {
      std::lock_guard lock(mutex_);
      // Counted before the lookup, so a path without a route is counted too, although it gets 404.
      ++counts_[req.path];
      auto it = routes_.find(req.path);
      if (it == routes_.end()) {
        res.status = 404;
        return;
      }
      // Copied so that the lock is not held while a slow reply sleeps, which would block Add and
      // Requests.
      route = it->second;
    }
    res.status = route.status;
    switch (route.mode) {
      case Mode::Reply:
        res.set_content(route.body, "application/octet-stream");
        break;
      case Mode::Slow:
        for (int i = 0; i < 100 && !stopping_; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res.set_content(route.body, "application/octet-stream");
        break;
      case Mode::Truncated: {
        // Announces the whole body, sends half of it and hangs up.
        const std::string half = route.body.substr(0, route.body.size() / 2);
        res.set_content_provider(route.body.size(), "application/octet-stream",
                                 [half](size_t offset, size_t, httplib::DataSink& sink) {
                                   // A 10-byte body is announced as 10 bytes, but only 5 are
                                   // written; returning false then breaks off the reply.
                                   if (offset == 0) sink.write(half.data(), half.size());
                                   return false;
                                 });
        break;
      }
      case Mode::Chunked: {
        const std::string body = route.body;
        res.set_chunked_content_provider(
            "application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
              if (offset < body.size()) {
                // At most 4096 bytes per call: a body of 10000 goes out as 4096, 4096 and 1808,
                // and the next call ends the reply. No total length is announced.
                sink.write(body.data() + offset, std::min<size_t>(4096, body.size() - offset));
              } else {
                sink.done();
              }
              return true;
            });
        break;
      }
      case Mode::Redirect:
        res.set_redirect(route.location, route.status);
        break;
    }
  }

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = 0;
  std::thread thread_;
  // Atomic because the destructor sets it while a handler may be reading it without the mutex.
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> counts_;
};

}  // namespace nettest
