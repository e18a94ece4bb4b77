#pragma once
// Target-action: the action of a control or a gesture recogniser that calls a member function of
// its target, which it holds weakly. The target (a view or a controller) must already live in a
// std::shared_ptr, so targets are added once it is made (in set-up, never in its constructor:
// checked). Once the target is gone the action does nothing.
//
//   button.addTarget(*this, &SettingsViewController::termsOfUseButtonTapped,
//                    ControlEvent::touchUpInside);
//   slider.addTarget(*this, &SettingsViewController::sliderValueChanged,  // takes Slider&
//                    ControlEvent::valueChanged);
//
// The member function takes nothing, or the sender as the type it names (a Slider& from a
// slider's action: the sender must be one, checked).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/foundation/Check.h"

namespace platform::ui::detail {

template <class Method>
struct SenderParameter {};
template <class Class, class Sender>
struct SenderParameter<void (Class::*)(Sender&)> {
  using type = Sender;
};
template <class Class, class Sender>
struct SenderParameter<void (Class::*)(Sender&) const> {
  using type = Sender;
};

// An action for a sender of type `Sender` that calls `method` on `owner`, held weakly.
template <class Sender, class Owner, class Method>
std::function<void(Sender&)> weakTarget(Owner& owner, Method method, const char* who) {
  auto weak = owner.weak_from_this();
  SENTROVA_CHECK(!weak.expired(),
                 std::string(who) +
                     ": the target must already live in a std::shared_ptr (a constructor cannot "
                     "add itself as a target)");
  return [weak = std::move(weak), method, who](Sender& sender) {
    (void)who;  // read only by actions that take their sender
    auto strong = weak.lock();
    if (!strong) return;
    auto& target = static_cast<Owner&>(*strong);
    if constexpr (std::is_invocable_v<Method, Owner&>) {
      std::invoke(method, target);
    } else {
      using Parameter = typename SenderParameter<Method>::type;
      auto* typed = dynamic_cast<Parameter*>(&sender);
      SENTROVA_CHECK(typed, std::string(who) + ": the sender is not of the type the action takes");
      std::invoke(method, target, *typed);
    }
  };
}

}  // namespace platform::ui::detail
