/*
 * Drives a headless Runtime on a fixed time step, so that a test controls exactly how many frames
 * pass. Step is the one place where frames run; the input methods queue events and then step,
 * which puts a press and its release in separate frames. Methods that look up objects, links or
 * dialogs make this simulation's world current first, because the harness calls take no world.
 */
#include "engine/app/simulation.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/harness.h"
#include "engine/app/net_poll.h"
#include "engine/input/input.h"
#include "engine/os/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_harness.h"

namespace engine {
namespace {

std::string MakeTempDir(const char* tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string("twinspot-") + tag + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so pattern holds the real folder name afterwards. Failure
  // gives an empty string.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

Simulation::Simulation() : Simulation(Config{}) {}

Simulation::Simulation(Config config)
    : config_(std::move(config)), log_(LogCapture::Options{LogLevel::Debug, config_.logLines}) {
  dataDir_ = config_.dataDir;
  cacheDir_ = config_.cacheDir;
  if (dataDir_.empty()) {
    dataDir_ = MakeTempDir("data");
    // Marks the folder for removal in the destructor; a folder named by the caller is left alone.
    ownData_ = true;
  }
  if (cacheDir_.empty()) {
    cacheDir_ = MakeTempDir("cache");
    ownCache_ = true;
  }
  Runtime::Config rc;
  rc.backend.headless = true;
  rc.backend.width = config_.width;
  rc.backend.height = config_.height;
  rc.useBackend = config_.useBackend;
  rc.dataDir = dataDir_;
  rc.cacheDir = cacheDir_;
  rc.settingOverrides = config_.settings;
  runtime_ = std::make_unique<Runtime>(rc);
  // A failed start does not throw: it is logged and kept, so callers should look at initStatus()
  // before going on.
  initStatus_ = runtime_->Init();
  if (!initStatus_.ok()) Log::Error("simulation: " + initStatus_.error());
}

Simulation::~Simulation() {
  // The runtime goes first, so it is shut down before its folders are deleted.
  runtime_.reset();
  // With an error code, remove_all reports a failed removal instead of throwing out of the
  // destructor.
  std::error_code ec;
  if (ownData_) std::filesystem::remove_all(dataDir_, ec);
  if (ownCache_) std::filesystem::remove_all(cacheDir_, ec);
}

bool Simulation::Start(const std::string& scene) { return world().LoadSceneNow(scene); }

void Simulation::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Game time runs far faster than the wall clock here; give real transfers
    // a moment per frame so a few seconds of game time cover them.
    if (config_.networkWaitMs > 0 && NetBusy()) NetWait(config_.networkWaitMs);
    runtime_->Frame(config_.step);
  }
}

void Simulation::RunFor(double seconds) {
  // Rounding avoids losing a frame to inexact division: 0.5 s at 1/60 gives 30 frames. Less than
  // half a step, such as 0.005 s, gives none.
  const long frames = std::lround(seconds / config_.step);
  Step(static_cast<int>(frames));
}

// The condition is not tested before the first frame, so one that already holds still costs a
// frame, and a time-out that rounds to 0 frames returns false without asking.
bool Simulation::RunUntil(const std::function<bool()>& cond, double timeoutSeconds) {
  const long limit = std::lround(timeoutSeconds / config_.step);
  for (long i = 0; i < limit; ++i) {
    Step();
    if (cond()) return true;
  }
  return false;
}

std::string Simulation::currentScene() const { return runtime_->world().currentScene(); }
double Simulation::time() const { return runtime_->world().time(); }

SceneObject* Simulation::Find(const std::string& name) const {
  runtime_->world().MakeCurrent();
  return SceneObject::FindActive(name);
}

bool Simulation::TapObject(const std::string& name) {
  runtime_->world().MakeCurrent();
  auto p = Harness::ScreenPointOf(name);
  // A miss queues nothing and runs no frame, so game time stands still; a hit takes two frames.
  if (!p) {
    Log::Warning("tap: no active object \"" + name + "\"");
    return false;
  }
  TapScreen(p->x, p->y);
  return true;
}

void Simulation::TapWorld(const Vec3& world) {
  runtime_->world().MakeCurrent();
  // Converted once, so press and release share a point even if the view moves in the frame between
  // them.
  const Vec3 p = Harness::WorldToScreen(world);
  TapScreen(p.x, p.y);
}

void Simulation::TapScreen(float x, float y) {
  Press(x, y);
  Release(x, y);
}

void Simulation::Press(float x, float y) {
  Input::QueuePress(x, y);
  Step();
}

void Simulation::Release(float x, float y) {
  Input::QueueRelease(x, y);
  Step();
}

void Simulation::PressBack() {
  Input::QueueBack();
  Step();
}

Status Simulation::Screenshot(const std::string& path) {
  auto* backend = runtime_->backend();
  if (!backend) return Status::Error("no renderer");
  return backend->SaveScreenshot(path);
}

bool Simulation::AnswerNextDialog(const std::string& label, const std::optional<std::string>& text) {
  runtime_->world().MakeCurrent();
  const Harness::DialogAnswer a = Harness::QueueDialogAnswer(label, text);
  if (!a.ok()) {
    Log::Warning("answer \"" + label + "\": " + a.error());
    return false;
  }
  // This frame takes in what the harness queued; only then may the release follow, in a frame of
  // its own.
  Step();
  if (const std::optional<Vec3>& releaseAt = *a) Release(releaseAt->x, releaseAt->y);
  return true;
}

bool Simulation::Type(const std::string& text) {
  if (Status err = Harness::QueueTyping(text); !err.ok()) {
    Log::Warning("type: " + err.error());
    return false;
  }
  Step();
  return true;
}

bool Simulation::TapLink(const std::string& text) {
  world().MakeCurrent();
  auto p = UIHarness::LinkPoint(text);
  if (!p) return false;
  TapScreen(p->x, p->y);
  return true;
}

bool Simulation::Scroll(const std::string& name, float dy) {
  world().MakeCurrent();
  auto p = UIHarness::ScrollablePoint(name);
  if (!p) return false;
  Input::QueueWheel(p->x, p->y, dy);
  Step();
  return true;
}

const std::vector<std::string>& Simulation::openedUrls() const { return Platform::OpenedURLs(); }

void Simulation::Drag(float x0, float y0, float x1, float y1, int frames) {
  // At least one move is made, which also keeps the division below away from zero.
  frames = std::max(1, frames);
  Press(x0, y0);
  for (int i = 1; i <= frames; ++i) {
    // i starts at 1 and includes frames, so the last move lands on the end point: 0 to 100 in 4
    // frames visits 25, 50, 75 and 100. With press and release that makes 6 frames.
    Input::QueueMove(x0 + (x1 - x0) * i / frames, y0 + (y1 - y0) * i / frames);
    Step();
  }
  Release(x1, y1);
}

void Simulation::Pinch(float x, float y, float factor, int frames) {
  world().MakeCurrent();
  for (const auto& batch : Harness::PinchFrames(x, y, factor, frames)) {
    // A whole batch is queued before the step, so events that belong together arrive in the same
    // frame.
    for (const auto& e : batch) Input::Queue(e);
    Step();
  }
}

std::vector<std::string> Simulation::AudibleSounds() const {
  std::vector<std::string> out;
  // Goes by the flag set as a sound begins; a sound played twice is listed twice.
  for (const auto& e : SoundLog::Entries())
    if (e.audible) out.push_back(e.path);
  return out;
}

}  // namespace engine
