#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;

// Scheduling state shared by a routine and the routines it awaits.
struct RoutineState {
  enum class Wait { None, NextFrame, Seconds, Until };
  unsigned long long id = 0;
  std::weak_ptr<Component> owner;
  std::coroutine_handle<> top;
  std::coroutine_handle<> resumePoint;
  Wait wait = Wait::None;
  unsigned long long waitFrame = 0;
  double until = 0;
  std::function<bool()> predicate;
  bool finished = false;
  bool stopped = false;
  bool running = false;
};

// A timed routine: a C++20 coroutine owned by a component. co_await NextFrame{},
// WaitSeconds{s}, WaitUntil{pred}, another Routine (which runs to its end), or
// a request or fetch handle (engine/net, engine/bundle).
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->finished = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Awaiting a routine runs it inside the caller's schedule.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Game time; zero seconds waits one frame.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Resumes once pred() holds, checked every frame. The predicate must be
// trivially destructible (capture raw pointers or references, not shared_ptr
// or strings): GCC 12 destroys co_await temporaries twice, which is harmless
// only for such captures. Keep owning handles as named locals of the routine.
template <class F>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<F>,
                "capture raw pointers or references in WaitUntil predicates");
  F predicate;
  bool await_ready() { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = RoutineState::Wait::Until;
    s->predicate = predicate;
    s->resumePoint = h;
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Resumes once a shared piece of work (an HTTP request, a bundle fetch) is
// done. The wait holds the work by its shared_ptr, never by a raw pointer, so
// a routine stopped mid-wait leaves nothing pointing into its frame, and the
// work lives until the wait lets go of it. The awaiter itself keeps only the
// address of the routine's own handle (trivially destructible, see WaitUntil).
// Made by the co_await operators next to the awaited types.
template <class Work>
struct WaitDone {
  const std::shared_ptr<Work>* work;
  bool await_ready() const { return !*work || (*work)->IsDone(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = RoutineState::Wait::Until;
    s->predicate = [held = *work] { return held->IsDone(); };
    s->resumePoint = h;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
