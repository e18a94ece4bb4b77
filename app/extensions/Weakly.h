#pragma once
// A callback that holds its owner weakly: it runs `action(owner, args...)` while the owner (a
// view or screen living in a std::shared_ptr) is alive, and does nothing once it is gone.
//
//   button->tapped = weakly(*this, [](MainHeaderView& self) { self.openGuide(); });

#include <memory>
#include <utility>

namespace sentrova {

template <class Owner, class Action>
auto weakly(Owner& owner, Action action) {
  auto weak = owner.weak_from_this();
  return [weak = std::move(weak), action = std::move(action)](auto&&... args) {
    if (auto strong = weak.lock())
      action(static_cast<Owner&>(*strong), std::forward<decltype(args)>(args)...);
  };
}

}  // namespace sentrova
