#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/core/log.h"

namespace engine {

class GameObject;

// Runs the real engine headless on a fixed step, in folders of its own, for
// tests and scripts: start at a scene, run for a time or until a condition,
// read the log and the current scene.
class Simulation {
 public:
  struct Config {
    double step = 1.0 / 60.0;
    std::string dataDir;   // empty: a fresh temporary folder, removed afterwards
    std::string cacheDir;  // empty: a fresh temporary folder, removed afterwards
    std::vector<std::pair<std::string, std::string>> settings;
    int width = 960;
    int height = 640;
    bool useBackend = true;
  };

  Simulation();
  explicit Simulation(Config config);
  ~Simulation();

  // Loads the scene directly, as the program does at start; false when it fails.
  bool Start(const std::string& scene);
  void Step(int frames = 1);
  void RunFor(double seconds);
  // Steps until cond holds (checked after each frame); false on time-out.
  bool RunUntil(const std::function<bool()>& cond, double timeoutSeconds);

  Runtime& runtime() { return *runtime_; }
  World& world() { return runtime_->world(); }
  const LogCapture& log() const { return log_; }
  std::string currentScene() const;
  double time() const;
  double step() const { return config_.step; }
  GameObject* Find(const std::string& name) const;
  const std::string& dataDir() const { return dataDir_; }
  const std::string& cacheDir() const { return cacheDir_; }
  const std::string& initError() const { return initError_; }

 private:
  Config config_;
  LogCapture log_;
  std::string dataDir_, cacheDir_;
  bool ownData_ = false, ownCache_ = false;
  std::unique_ptr<Runtime> runtime_;
  std::string initError_;
};

}  // namespace engine
