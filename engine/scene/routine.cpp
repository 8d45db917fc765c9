/*
 * Records in the shared RoutineState what a suspended routine waits for, and where a scheduler can
 * resume it. An exception leaving a routine is logged and marks it stopped.
 */
#include "engine/scene/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing the current exception lets the handlers below read its message.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
  if (state) state->stopped = true;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->wait = RoutineState::Wait::NextFrame;
  // The frame of suspension is kept so that a later frame can be told apart from this one.
  s->waitFrame = World::Current() ? World::Current()->frameCount() : 0;
  s->resumePoint = h;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState* s = h.promise().state;
  if (!s) return;
  World* w = World::Current();
  s->wait = RoutineState::Wait::Seconds;
  s->until = (w ? w->time() : 0) + seconds;
  s->waitFrame = w ? w->frameCount() : 0;
  s->resumePoint = h;
}

}  // namespace engine
