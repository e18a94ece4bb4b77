#pragma once
// Off-main asynchronous tasks that can sleep, as C++20 coroutines:
//
//   Task::detached([]() -> Task { co_await sleepFor(2.0); ... co_return; });
//
// A task starts on a global queue; `co_await sleepFor(s)` resumes it on a global queue after s
// seconds of the runtime's clock (virtual time in simulation); `co_await resumeOn(queue)` moves it.

#include <coroutine>
#include <exception>
#include <functional>

#include "platform/foundation/Dispatch.h"

namespace platform::foundation {

// The implementation may change the promise and members below; the use shown above is the
// interface. `detached` keeps `body` (and so a lambda's captures) alive until the task ends.
class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;
  struct promise_type {
    // A detached task frees its own frame when it ends, then calls (and releases) onDone.
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle h) const noexcept;
      void await_resume() const noexcept {}
    };
    promise_type() = default;  // not an aggregate: never built from the coroutine's arguments
    Task get_return_object() { return Task{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    std::function<void()> onDone;
    bool detached = false;
  };
  static void detached(std::function<Task()> body,
                       QualityOfService qos = QualityOfService::standard);

  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Task& operator=(Task&&) = delete;
  ~Task();

 private:
  Handle handle_;
};

struct SleepAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
inline SleepAwaiter sleepFor(double seconds) { return SleepAwaiter{seconds}; }

struct ResumeOnAwaiter {
  DispatchQueue* queue;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
inline ResumeOnAwaiter resumeOn(DispatchQueue& queue) { return ResumeOnAwaiter{&queue}; }

}  // namespace platform::foundation
