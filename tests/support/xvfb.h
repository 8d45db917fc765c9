/*
 * Starts a virtual X server as a child process, waits for its socket to appear, and ends and reaps
 * it in the destructor. When no server came up, display() stays empty, so an empty string means
 * there is none.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace testing_support {

// An Xvfb server on a free display for the life of the test.
class Xvfb {
 public:
  explicit Xvfb(const std::string& path) {
    const std::string bin = path;
    if (bin.empty() || bin.find("NOTFOUND") != std::string::npos || !std::filesystem::exists(bin)) return;
    // The first number depends on the process id, so test programs running side by side rarely try
    // the same one: id 1234 gives 90 + 34 = 124, then 131, 138.
    for (int d = 90 + static_cast<int>(getpid() % 200); d < 400; d += 7) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(d)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(d) + "-lock"))
        continue;
      const std::string disp = ":" + std::to_string(d);
      pid_t pid = fork();
      if (pid == 0) {
        execl(bin.c_str(), "Xvfb", disp.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
              (char*)nullptr);
        // _exit skips the exit handlers and the buffered output copied from the parent.
        _exit(127);
      }
      if (pid < 0) return;
      for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(d))) {
          pid_ = pid;
          display_ = disp;
          return;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testing_support
