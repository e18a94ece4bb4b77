#pragma once
// A value that several threads share, kept together with the mutex that guards it: the value is
// reachable only through lock(), which holds the mutex for as long as the returned access lives.
//
//   Guarded<std::deque<Job>> jobs_;
//   jobs_.lock()->push_back(job);                   // one locked statement
//   { auto jobs = jobs_.lock(); ... }               // several, under one lock
//   auto jobs = jobs_.lock(); jobs.wait(cv_, [](auto& q) { return !q.empty(); });
//
// The lock lasts as long as the access object: `for (auto& j : jobs_.lock()->items)` iterates
// after the lock is gone (the access is a temporary of the loop's head); name the access first.

#include <chrono>
#include <mutex>
#include <type_traits>
#include <utility>

namespace platform::foundation {

template <class T, class Mutex = std::mutex>
class Guarded {
 public:
  // Holds the lock; *access and access-> reach the value.
  template <class V>
  class Access {
   public:
    V& operator*() const { return *value_; }
    V* operator->() const { return value_; }

    // Releases the lock while waiting on `cv` until pred(value) holds (condition variables
    // notified by whoever changes the value).
    template <class Cv, class Pred>
    void wait(Cv& cv, Pred pred) {
      cv.wait(lock_, [&] { return pred(*value_); });
    }
    // As wait(), giving up at `deadline`; answers whether pred(value) holds.
    template <class Cv, class Clock, class Duration, class Pred>
    bool waitUntil(Cv& cv, const std::chrono::time_point<Clock, Duration>& deadline, Pred pred) {
      return cv.wait_until(lock_, deadline, [&] { return pred(*value_); });
    }
    template <class Cv, class Rep, class Period, class Pred>
    bool waitFor(Cv& cv, const std::chrono::duration<Rep, Period>& timeout, Pred pred) {
      return cv.wait_for(lock_, timeout, [&] { return pred(*value_); });
    }

   private:
    friend class Guarded;
    Access(Mutex& mutex, V& value) : lock_(mutex), value_(&value) {}
    std::unique_lock<Mutex> lock_;
    V* value_;
  };

  // Not constrained: a nested struct with member initialisers is not default-constructible
  // until its enclosing class is complete, and members are declared before that.
  Guarded() : value_() {}
  template <class First, class... Rest>
  requires std::is_constructible_v<T, First&&, Rest&&...>
  explicit Guarded(First&& first, Rest&&... rest)
      : value_(std::forward<First>(first), std::forward<Rest>(rest)...) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  Access<T> lock() { return Access<T>(mutex_, value_); }
  Access<const T> lock() const { return Access<const T>(mutex_, value_); }

  // Runs f(value) under the lock and returns what it returns.
  template <class F>
  decltype(auto) with(F&& f) {
    std::lock_guard<Mutex> hold(mutex_);
    return std::forward<F>(f)(value_);
  }
  template <class F>
  decltype(auto) with(F&& f) const {
    std::lock_guard<Mutex> hold(mutex_);
    return std::forward<F>(f)(value_);
  }

 private:
  mutable Mutex mutex_;
  T value_;
};

}  // namespace platform::foundation
