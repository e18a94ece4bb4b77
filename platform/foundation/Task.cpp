#include "platform/foundation/Task.h"

#include <memory>
#include <utility>

namespace platform::foundation {

namespace {

// Resumes a suspended coroutine once. If the scheduled resumption is dropped without running
// (a simulation reset, say), the coroutine's frame is destroyed instead of leaking.
class Resumption {
 public:
  explicit Resumption(std::coroutine_handle<> h) : handle_(h) {}
  ~Resumption() {
    if (handle_) handle_.destroy();
  }
  Resumption(const Resumption&) = delete;
  Resumption& operator=(const Resumption&) = delete;
  void resume() { std::exchange(handle_, {}).resume(); }

 private:
  std::coroutine_handle<> handle_;
};

void resumeLater(DispatchQueue& queue, double seconds, std::coroutine_handle<> h) {
  auto resumption = std::make_shared<Resumption>(h);
  auto block = [resumption] { resumption->resume(); };
  if (seconds > 0) {
    queue.asyncAfter(seconds, std::move(block));
  } else {
    queue.async(std::move(block));
  }
}

}  // namespace

void Task::promise_type::FinalAwaiter::await_suspend(Handle h) const noexcept {
  if (!h.promise().detached) return;  // the owning Task destroys the frame
  auto done = std::move(h.promise().onDone);
  h.destroy();
  if (done) done();
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

void Task::detached(std::function<Task()> body, QualityOfService qos) {
  // The body (a lambda and its captures) lives until the coroutine it made has ended.
  auto holder = std::make_shared<std::function<Task()>>(std::move(body));
  DispatchQueue::global(qos).async([holder] {
    Task task = (*holder)();
    Handle h = std::exchange(task.handle_, {});
    if (!h) return;
    h.promise().detached = true;
    h.promise().onDone = [holder] {};
    h.resume();
  });
}

void SleepAwaiter::await_suspend(std::coroutine_handle<> h) const {
  resumeLater(DispatchQueue::global(), seconds, h);
}

void ResumeOnAwaiter::await_suspend(std::coroutine_handle<> h) const { resumeLater(*queue, 0, h); }

}  // namespace platform::foundation
