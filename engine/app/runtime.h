#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/register_engine.h"
#include "engine/backend/platform_backend.h"
#include "engine/core/status.h"
#include "engine/scene/world.h"

namespace engine {

// One run of the engine: folders, settings, prefs store, world and back end.
// The program and the simulation harness both drive it.
class Runtime {
 public:
  struct Config {
    BackendConfig backend;
    bool useBackend = true;
    std::string dataDir;
    std::string cacheDir;
    std::vector<std::string> settingsFiles;
    std::vector<std::pair<std::string, std::string>> settingOverrides;
  };

  explicit Runtime(Config config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Current();

  Status Init();
  World& world() { return *world_; }
  PlatformBackend* backend() { return backend_.get(); }
  const Config& config() const { return config_; }

  // One frame: OS events, the world's frame, and drawing when something on
  // screen can have changed. True when a frame was shown.
  bool Frame(double deltaSeconds);
  // Frames shown since the start.
  unsigned long long framesPresented() const { return framesPresented_; }
  // Whether the last step changed what is drawn: a tween, an animation or a
  // fade marks every step it runs, so the next frame is due as well.
  bool stepChanged() const { return stepChanged_; }
  bool quitRequested() const { return quit_ || (backend_ && backend_->quitRequested()); }
  void RequestQuit() { quit_ = true; }

 private:
  Config config_;
  std::unique_ptr<World> world_;
  std::unique_ptr<PlatformBackend> backend_;
  bool quit_ = false;
  unsigned long long framesPresented_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  unsigned long long decodedAheadFor_ = 0;
  bool stepChanged_ = true;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
