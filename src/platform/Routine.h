#pragma once

#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace turf {

// A timed routine: a coroutine that runs a step, waits some seconds of game time with
// `co_await WaitSeconds(t)`, and runs the next. The engine owns a started routine, resumes it
// at step 6 of a frame when its wait is over, and ends it when its component stops being live.
class Routine {
 public:
  struct promise_type {
    float waitSeconds = 0.0f;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Suspended at birth so the engine can register it before its first step runs.
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to its new owner (the engine).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};

}  // namespace turf
