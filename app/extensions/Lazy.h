#pragma once
// A subview created on first use: the first read makes the instance and keeps it; every later
// read returns the same instance. It is made plainly and handed to the owner's configuring
// closure (which may read the owner's other fields), or made by the owner's maker, for views
// built with arguments.
//
//   Lazy<Label> titleLabel{[this](Label& label) { label.setText(title_); }};
//   Lazy<BaseNavBarView> navBarView{[this] { return BaseView::create<BaseNavBarView>(title_); }};
//   addSubview(titleLabel());

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

namespace sentrova {

template <class T>
class Lazy {
 public:
  explicit Lazy(std::function<void(T&)> configure = {})
      : make_([] { return std::make_shared<T>(); }), configure_(std::move(configure)) {}
  template <class Maker>
  requires(std::is_invocable_r_v<std::shared_ptr<T>, Maker&> &&
           !std::is_invocable_v<Maker&, T&>) explicit Lazy(Maker maker)
      : make_(std::move(maker)) {}

  T& get() { return *ptr(); }
  T& operator()() { return get(); }
  T* operator->() { return ptr().get(); }
  const std::shared_ptr<T>& ptr() {
    if (!value_) {
      value_ = make_();
      if (configure_) configure_(*value_);
    }
    return value_;
  }
  bool isCreated() const { return value_ != nullptr; }

 private:
  std::function<std::shared_ptr<T>()> make_;
  std::function<void(T&)> configure_;
  std::shared_ptr<T> value_;
};

}  // namespace sentrova
