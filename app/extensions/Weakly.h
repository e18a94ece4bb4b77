#pragma once
// A callback that holds its owner weakly: it runs `action(owner, args...)` while the owner (a
// view or screen living in a std::shared_ptr) is alive, and does nothing once it is gone. An
// owner that does not hand itself out is given by the pointer that owns it.
//
//   button->tapped = weakly(*this, [](MainHeaderView& self) { self.openGuide(); });
//   recognizer.detected = weakly(link_, [](Link& link, Sound sound) { link.heard(sound); });

#include <memory>
#include <utility>

namespace sentrova {

template <class Owner, class Action>
auto weakly(const std::shared_ptr<Owner>& owner, Action action) {
  return [weak = std::weak_ptr<Owner>(owner), action = std::move(action)](auto&&... args) {
    if (auto strong = weak.lock()) action(*strong, std::forward<decltype(args)>(args)...);
  };
}

template <class Owner, class Action>
requires requires(Owner& owner) { owner.weak_from_this(); }
auto weakly(Owner& owner, Action action) {
  auto weak = owner.weak_from_this();
  return [weak = std::move(weak), action = std::move(action)](auto&&... args) {
    if (auto strong = weak.lock())
      action(static_cast<Owner&>(*strong), std::forward<decltype(args)>(args)...);
  };
}

}  // namespace sentrova
