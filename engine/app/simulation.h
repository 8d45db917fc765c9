#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/audio/sound_log.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/status.h"

namespace engine {

class SceneObject;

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
    // While a transfer runs, each frame waits up to this long for the network.
    int networkWaitMs = 5;
    // The log keeps this many recent lines (and everything since a Mark).
    size_t logLines = 20000;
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
  SceneObject* Find(const std::string& name) const;

  // Taps go through the same input queue as a finger: the press is handled in
  // the next frame's input phase, the release in the frame after.
  // TapObject aims at the centre of the named active object's collider;
  // false when there is no such object.
  bool TapObject(const std::string& name);
  void TapWorld(const Vec3& world);
  void TapScreen(float x, float y);
  // Press or release alone, each followed by one frame.
  void Press(float x, float y);
  void Release(float x, float y);
  // A tap on the link of a rich text or web view with this visible text; false when there is none.
  bool TapLink(const std::string& text);
  // Scrolls the named list or web view by dy screen pixels through the wheel, then one frame.
  bool Scroll(const std::string& name, float dy);
  // A finger drag from one screen point to another over some frames, released at the end.
  void Drag(float x0, float y0, float x1, float y1, int frames = 10);
  // Two fingers pinching about a screen point, their spread scaled by factor,
  // one frame per step.
  void Pinch(float x, float y, float factor, int frames = 12);
  // The back key (Android back, Escape), followed by one frame.
  void PressBack();
  // The current frame as PNG; the error text when there is no renderer.
  Status Screenshot(const std::string& path);
  // Answers the dialog on top as a finger would: types text into its field
  // (when given), then taps the button of that label ("" on a cancellable
  // dialog: the back key). False, with a log line, when it has no such
  // button (or no field for the text) or no dialog is open.
  bool AnswerNextDialog(const std::string& label, const std::optional<std::string>& text = std::nullopt);
  // Typed text for the focused field, followed by one frame; false when no field has the focus.
  bool Type(const std::string& text);
  // Addresses opened through Platform::OpenURL in this run, oldest first.
  const std::vector<std::string>& openedUrls() const;
  // Every sound played so far in this run, with its game time and audibility.
  const std::vector<SoundLogEntry>& sounds() const { return SoundLog::Entries(); }
  // Paths of the audible sounds played so far, in order.
  std::vector<std::string> AudibleSounds() const;
  const std::string& dataDir() const { return dataDir_; }
  const std::string& cacheDir() const { return cacheDir_; }
  // Ok, or why the runtime did not come up.
  const Status& initStatus() const { return initStatus_; }

 private:
  Config config_;
  LogCapture log_;
  std::string dataDir_, cacheDir_;
  bool ownData_ = false, ownCache_ = false;
  std::unique_ptr<Runtime> runtime_;
  Status initStatus_;
};

}  // namespace engine
