#pragma once
// A weak reference that an object can be given as itself: the delegate fields of the platform,
// which an owner sets with `field = *this`. The object must already live in a std::shared_ptr
// (checked: a constructor cannot hand itself out, it has no weak reference yet); the field holds
// it weakly and lock() gives it while it lives.
//
//   pager.delegate = *this;
//   if (auto delegate = pager.delegate.lock()) delegate->didFinishAnimating(pager, true);
//
// It is also set from a std::shared_ptr or a std::weak_ptr, as a std::weak_ptr is.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/foundation/Check.h"

namespace platform::foundation {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}  // NOLINT: "no delegate"
  template <class U>
  requires std::is_convertible_v<U*, T*> WeakRef(const std::shared_ptr<U>& object)
      : weak_(object) {}  // NOLINT: as a weak_ptr is
  template <class U>
  requires std::is_convertible_v<U*, T*> WeakRef(const std::weak_ptr<U>& object)
      : weak_(object) {}  // NOLINT: as a weak_ptr is
  template <class U>
  requires(std::is_convertible_v<U*, T*>&& requires(U& u) { u.weak_from_this(); })
      WeakRef(U& object) {  // NOLINT: the object itself, as the platform's `delegate = self`
    auto owner = object.weak_from_this().lock();
    SENTROVA_CHECK(owner,
                   "a weak reference to an object that no std::shared_ptr owns yet "
                   "(a constructor cannot hand itself out)");
    T* self = &object;
    weak_ = std::shared_ptr<T>(std::move(owner), self);
  }

  std::shared_ptr<T> lock() const { return weak_.lock(); }
  bool expired() const { return weak_.expired(); }
  void reset() { weak_.reset(); }
  const std::weak_ptr<T>& weak() const { return weak_; }

 private:
  std::weak_ptr<T> weak_;
};

}  // namespace platform::foundation
