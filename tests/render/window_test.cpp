#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/app/runtime.h"
#include "engine/platform/sdl_backend.h"
#include "tests/render/render_fixture.h"

namespace {

// An Xvfb server on a free display for the life of the test.
class Xvfb {
 public:
  Xvfb() {
    const std::string bin = XVFB_PATH;
    if (bin.empty() || bin.find("NOTFOUND") != std::string::npos || !std::filesystem::exists(bin)) return;
    for (int d = 90 + static_cast<int>(getpid() % 200); d < 400; d += 7) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(d)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(d) + "-lock"))
        continue;
      const std::string disp = ":" + std::to_string(d);
      pid_t pid = fork();
      if (pid == 0) {
        execl(bin.c_str(), "Xvfb", disp.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
              (char*)nullptr);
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

TEST(Window, RealWindowDrawsAFrame) {
  Xvfb x;
  if (x.display().empty()) GTEST_SKIP() << "no X server could be started (Xvfb missing or failing)";
  setenv("DISPLAY", x.display().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  rendertest::TempAssets assets;
  assets.Scene("Win", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0.5, 1]}]},
    {"name": "S", "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "red", "size": [2, 2]}]}]})");
  engine::Runtime::Config rc;
  rc.backend.headless = false;
  rc.backend.width = 640;
  rc.backend.height = 480;
  rc.dataDir = assets.Path("data");
  rc.cacheDir = assets.Path("cache");
  engine::Runtime runtime(rc);
  auto err = runtime.Init();
  ASSERT_TRUE(err.ok()) << err.error();
  auto* backend = dynamic_cast<engine::SdlBackend*>(runtime.backend());
  ASSERT_NE(backend, nullptr);
  EXPECT_FALSE(backend->headless());
  ASSERT_TRUE(runtime.world().LoadSceneNow("Win"));
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
  const std::string shot = assets.Path("win.png");
  ASSERT_TRUE(backend->SaveScreenshot(shot).ok());
  rendertest::Image img(shot);
  ASSERT_TRUE(img.ok());
  EXPECT_EQ(img.width(), backend->width());
  const auto centre = img.At(img.width() / 2, img.height() / 2);
  const auto corner = img.At(5, 5);
  EXPECT_GT(centre.r, 200) << "sprite missing";
  EXPECT_LT(centre.b, 60);
  EXPECT_GT(corner.b, 100) << "background missing";
}

}  // namespace
