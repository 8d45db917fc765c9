#include "engine/app/frame_loop.h"

#include <algorithm>
#include <thread>

#include "engine/app/net_poll.h"
#include "engine/app/runtime.h"
#include "engine/core/redraw.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// While a download runs, the network is polled this often.
constexpr double kNetworkPollSeconds = 0.01;
// Without a back end nothing can wake the loop; it looks again this often.
constexpr double kNoEventsSeconds = 0.25;

}  // namespace

FrameLoop::FrameLoop(Runtime& runtime, Options options)
    : runtime_(runtime), options_(options), last_(Clock::now()) {}

bool FrameLoop::Idle() const {
  if (Redraw::pending() || runtime_.stepChanged()) return false;
  if (auto* b = runtime_.backend(); b && b->needsRedraw()) return false;
  bool everyFrame = false;
  runtime_.world().NextDue(everyFrame);
  return !everyFrame;
}

void FrameLoop::Turn(std::optional<double> externalDue) {
  double dt = 0;
  if (options_.fixedStep) {
    dt = *options_.fixedStep;
  } else {
    PlatformBackend* backend = runtime_.backend();
    const double now = runtime_.world().time();
    lastSleep_ = 0;
    slept_ = false;
    if (!first_ && Idle()) {
      bool everyFrame = false;
      std::optional<double> due = runtime_.world().NextDue(everyFrame);
      if (externalDue && (!due || *externalDue < *due)) due = externalDue;
      double timeout = due ? std::max(0.0, *due - now) : -1.0;
      if (NetBusy()) timeout = timeout < 0 ? kNetworkPollSeconds : std::min(timeout, kNetworkPollSeconds);
      const auto before = Clock::now();
      if (backend) {
        backend->WaitForEvent(timeout);
      } else {
        // No back end, no events: only the clock can bring the next change.
        std::this_thread::sleep_for(std::chrono::duration<double>(timeout < 0 ? kNoEventsSeconds : timeout));
      }
      lastSleep_ = std::chrono::duration<double>(Clock::now() - before).count();
      slept_ = true;
    } else if (!first_ && (!backend || !backend->vsync())) {
      // Active frames without vsync: wait out the rest of the frame, waking early for input.
      const double spent = std::chrono::duration<double>(Clock::now() - last_).count();
      const double rest = options_.headlessFrameSeconds - spent;
      if (rest > 0) {
        if (backend) {
          backend->WaitForEvent(rest);
        } else {
          std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
      }
    }
    const auto t = Clock::now();
    dt = std::chrono::duration<double>(t - last_).count();
    last_ = t;
    // A stall must not make things jump; after a sleep nothing was moving,
    // and the clock is followed whole so what fell due runs on time.
    if (!slept_ && dt > 0.1) dt = 0.1;
    if (dt <= 0) dt = 1e-6;
  }
  first_ = false;
  ++wakeups_;
  runtime_.Frame(dt);
}

}  // namespace engine
