#pragma once
// Publishers and cancellable subscriptions.
//
// - `Published<T>`: a current value. `sink` hands a new subscriber the current value at once,
//   then every later value. `set` stores the new value before it tells the subscribers, so a
//   subscriber that reads `value()` inside its handler sees the new one.
// - `PassthroughSubject<T>`: no current value; `send` hands the value to the subscribers of the
//   moment.
// - `Cancellable`: returned by `sink`; cancels the subscription when cancelled or destroyed.
//   Keep the ones that should live with an object in its `Subscriptions` (a vector: everything
//   in it is cancelled when it goes).
//
// Subscribers are called synchronously on the thread that sets or sends, in order of
// subscription, without any lock held (a handler may set, send, subscribe or cancel). All
// operations are thread-safe; a subscription cancelled on the thread that delivers is not called
// afterwards.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/Guarded.h"

namespace platform::foundation {

class Cancellable {
 public:
  Cancellable() = default;
  explicit Cancellable(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}
  Cancellable(Cancellable&& other) noexcept : onCancel_(std::exchange(other.onCancel_, {})) {}
  Cancellable& operator=(Cancellable&& other) noexcept {
    if (this != &other) {
      cancel();
      onCancel_ = std::exchange(other.onCancel_, {});
    }
    return *this;
  }
  Cancellable(const Cancellable&) = delete;
  Cancellable& operator=(const Cancellable&) = delete;
  ~Cancellable() { cancel(); }

  void cancel() {
    if (auto f = std::exchange(onCancel_, {})) f();
  }
  // Moves this subscription into `bag`.
  void store(std::vector<Cancellable>& bag) { bag.push_back(std::move(*this)); }

 private:
  std::function<void()> onCancel_;
};

using Subscriptions = std::vector<Cancellable>;

namespace detail {

// The subscribers of one publisher (and the current value of a Published); shared with the
// Cancellables so that either side may go first.
template <class T>
class SubscriberList : public std::enable_shared_from_this<SubscriberList<T>> {
 public:
  struct Subscriber {
    std::function<void(const T&)> receive;
    std::atomic<bool> active{true};
  };
  using Snapshot = std::vector<std::shared_ptr<Subscriber>>;
  struct Shared {
    Snapshot subscribers;
    std::optional<T> value;  // a Published's current value; empty for a subject
  };

  explicit SubscriberList(std::optional<T> value = std::nullopt)
      : shared_(Shared{{}, std::move(value)}) {}

  // Adds a subscriber; runs `whileLocked` under the same lock (a current value read there
  // cannot miss a later set).
  template <class F>
  Cancellable add(std::function<void(const T&)> receive, F&& whileLocked) {
    auto subscriber = std::make_shared<Subscriber>();
    subscriber->receive = std::move(receive);
    {
      auto shared = shared_.lock();
      shared->subscribers.push_back(subscriber);
      whileLocked(*shared);
    }
    std::weak_ptr<SubscriberList> weakList = this->shared_from_this();
    std::weak_ptr<Subscriber> weakSubscriber = subscriber;
    return Cancellable([weakList, weakSubscriber] {
      auto list = weakList.lock();
      auto s = weakSubscriber.lock();
      if (!s) return;
      s->active = false;
      if (list) list->remove(s);
    });
  }

  // Runs `whileLocked` under the lock, then returns the subscribers to call.
  template <class F>
  Snapshot snapshot(F&& whileLocked) {
    auto shared = shared_.lock();
    whileLocked(*shared);
    return shared->subscribers;
  }

  static void deliver(const Snapshot& subscribers, const T& value) {
    for (const auto& s : subscribers) {
      if (s->active && s->receive) s->receive(value);
    }
  }

  T value() const { return *shared_.lock()->value; }

 private:
  void remove(const std::shared_ptr<Subscriber>& s) { std::erase(shared_.lock()->subscribers, s); }

  Guarded<Shared> shared_;
};

}  // namespace detail

template <class T>
class Published {
 public:
  explicit Published(T initial = T{}) : state_(std::make_shared<State>(std::move(initial))) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  T value() const { return state_->value(); }

  void set(T newValue) {
    T delivered = newValue;
    const auto subscribers =
        state_->snapshot([&](typename State::Shared& s) { s.value = std::move(newValue); });
    State::deliver(subscribers, delivered);
  }
  Published& operator=(T newValue) {
    set(std::move(newValue));
    return *this;
  }

  [[nodiscard]] Cancellable sink(std::function<void(const T&)> receive) {
    auto first = receive;
    std::optional<T> current;
    Cancellable c =
        state_->add(std::move(receive), [&](typename State::Shared& s) { current = s.value; });
    if (first) first(*current);
    return c;
  }

 private:
  using State = detail::SubscriberList<T>;
  std::shared_ptr<State> state_;
};

template <class T>
class PassthroughSubject {
 public:
  PassthroughSubject() : list_(std::make_shared<detail::SubscriberList<T>>()) {}
  PassthroughSubject(const PassthroughSubject&) = delete;
  PassthroughSubject& operator=(const PassthroughSubject&) = delete;

  void send(const T& value) {
    detail::SubscriberList<T>::deliver(list_->snapshot([](auto&) {}), value);
  }

  [[nodiscard]] Cancellable sink(std::function<void(const T&)> receive) {
    return list_->add(std::move(receive), [](auto&) {});
  }

 private:
  std::shared_ptr<detail::SubscriberList<T>> list_;
};

}  // namespace platform::foundation
