/*
 * Lets a test run the real content server: it looks for nginx, packs folders with the bundle tool
 * and keeps scripts/serve as a child process. The child's standard output is a pipe, and the first
 * full line read from it becomes the base address, which is also the sign that the server is up.
 * Check Ok() after construction before using that address.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/net/net_test_support.h"

// POSIX leaves it to the program to declare this; it hands the test's own environment to the
// child.
extern char** environ;

namespace servetest {

// Tries the fixed path first, since /usr/sbin is often not on an ordinary user's PATH, then asks
// the shell.
inline bool HaveNginx() {
  if (std::filesystem::exists("/usr/sbin/nginx")) return true;
  return std::system("command -v nginx >/dev/null 2>&1") == 0;
}

// Runs a command and returns its standard output (trimmed), or none when it failed.
inline std::optional<std::string> Capture(const std::string& command) {
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return std::nullopt;
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // The output is read to its end before this, so the command cannot block on a full pipe, and its
  // exit status decides whether the text counts.
  if (::pclose(p) != 0) return std::nullopt;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

#ifdef TS_BUNDLEPACK
// Packs a folder with the bundle tool; returns the CRC it printed.
inline std::optional<uint32_t> Pack(const std::string& folder, const std::string& output) {
  std::filesystem::create_directories(std::filesystem::path(output).parent_path());
  // The quotes keep paths with spaces whole, so the paths must not contain a single quote.
  auto out = Capture(std::string("'") + TS_BUNDLEPACK + "' '" + folder + "' '" + output + "'");
  if (!out) return std::nullopt;
  // The tool's output has to start with a decimal number; stoul throws if it does not.
  return static_cast<uint32_t>(std::stoul(*out));
}
#endif

// scripts/serve on a free loopback port, stopped with SIGTERM like Ctrl-C would.
class Server {
 public:
  Server(const std::string& script, const std::string& content, const std::string& prefix)
      : script_(script), prefix_(prefix) {
    // Up to three tries, each on a newly chosen port, ending as soon as one reports an address.
    for (int attempt = 0; attempt < 3 && base_.empty(); ++attempt) Start(content);
  }
  ~Server() { Stop(); }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Ok() const { return !base_.empty(); }
  const std::string& Base() const { return base_; }  // "http://127.0.0.1:PORT/"
  std::string AccessLog() const { return nettest::ReadFile(prefix_ + "/logs/access.log"); }
  // Number of access-log lines for requests of this path (with query).
  int Hits(const std::string& pathAndQuery) const {
    const std::string log = AccessLog();
    // The closing space makes the match exact: "/levels/levela_7.2" does not count a request for
    // "/levels/levela_7.25".
    const std::string needle = "\"GET " + pathAndQuery + " ";
    int n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
  }
  // Blocks until the child has ended and returns its raw wait status, which is 0 only for a normal
  // exit with code 0. With no child it returns -1 and does nothing, so the destructor may follow
  // an explicit call.
  int Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    if (out_ >= 0) ::close(out_);
    out_ = -1;
    return status;
  }

 private:
  void Start(const std::string& content) {
    const std::string port = std::to_string(nettest::ClosedPort());
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The parent closes its own write end after the spawn; otherwise a read could never see end of
    // file when the child dies.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args{script_, "--port", port, "--content", content, "--prefix", prefix_};
    std::vector<char*> argv;
    // These pointers lead into the strings in args, which must stay unchanged until the spawn
    // returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, script_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    out_ = pipeFds[0];
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      // Waiting in slices of 100 ms lets the loop notice the ten-second deadline even if the
      // script prints nothing.
      if (::poll(&p, 1, 100) <= 0) continue;
      char c;
      // End of file means the script has gone, so there is no use in waiting longer.
      if (::read(out_, &c, 1) != 1) break;
      if (c == '\n') {
        base_ = line;
        return;
      }
      line += c;
    }
    Stop();  // did not come up (e.g. the port was taken meanwhile)
  }

  std::string script_;
  std::string prefix_;
  pid_t pid_ = -1;
  int out_ = -1;
  std::string base_;
};

}  // namespace servetest
