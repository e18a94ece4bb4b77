#pragma once
// A stored value that, after every write, sends the new value to its subscribers. Unlike
// Published, a new subscriber is not handed the current value: it receives only values written
// after it subscribed, so it must read the value as well.

#include <functional>
#include <utility>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/Publisher.h"

namespace sentrova {

template <class T>
class PostPublished {
 public:
  explicit PostPublished(T initial) : wrappedValue_(std::move(initial)) {}
  PostPublished(const PostPublished&) = delete;
  PostPublished& operator=(const PostPublished&) = delete;

  T wrappedValue() const { return *wrappedValue_.lock(); }

  // Stores the value, then sends it.
  void setWrappedValue(T value) {
    *wrappedValue_.lock() = value;
    didChangeSubject_.send(value);
  }
  PostPublished& operator=(T value) {
    setWrappedValue(std::move(value));
    return *this;
  }

  // Changes the value in place; the result is sent when the change ends.
  template <class F>
  void modify(F&& change) {
    T result;
    {
      auto value = wrappedValue_.lock();
      change(*value);
      result = *value;
    }
    didChangeSubject_.send(result);
  }

  // The projected publisher: every value written from now on.
  [[nodiscard]] platform::foundation::Cancellable sink(std::function<void(const T&)> receive) {
    return didChangeSubject_.sink(std::move(receive));
  }
  // The same without the value.
  [[nodiscard]] platform::foundation::Cancellable sinkValueDidChange(
      std::function<void()> receive) {
    return didChangeSubject_.sink([receive = std::move(receive)](const T&) {
      if (receive) receive();
    });
  }

 private:
  platform::foundation::Guarded<T> wrappedValue_;
  platform::foundation::PassthroughSubject<T> didChangeSubject_;
};

}  // namespace sentrova
