#pragma once
// A subview created on first use: the first read makes a plain instance, lets the owner's
// configuration closure set it up (it may read the owner's other fields) and keeps it; every
// later read returns the same instance.
//
//   Lazy<Label> titleLabel{[this](Label& label) { label.setText(title_); }};
//   addSubview(titleLabel.ptr());

#include <functional>
#include <memory>

namespace sentrova {

template <class T>
class Lazy {
 public:
  explicit Lazy(std::function<void(T&)> configure = {}) : configure_(std::move(configure)) {}

  T& get() { return *ptr(); }
  T& operator()() { return get(); }
  T* operator->() { return ptr().get(); }
  const std::shared_ptr<T>& ptr() {
    if (!value_) {
      value_ = std::make_shared<T>();
      if (configure_) configure_(*value_);
    }
    return value_;
  }
  bool isCreated() const { return value_ != nullptr; }

 private:
  std::function<void(T&)> configure_;
  std::shared_ptr<T> value_;
};

}  // namespace sentrova
