#pragma once
// Push, pop and pop-to on a navigation controller with a closure for when the move is over: run
// with the move's coordinator once it ends when the move is animated and has one, otherwise on
// the main queue's next turn (a move without animation is over before the call returns).

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace sentrova {

void pushViewController(platform::ui::NavigationController& navigation,
                        std::shared_ptr<platform::ui::ViewController> controller, bool animated,
                        std::function<void()> completion);

std::shared_ptr<platform::ui::ViewController> popViewController(
    platform::ui::NavigationController& navigation, bool animated,
    std::function<void()> completion);

std::vector<std::shared_ptr<platform::ui::ViewController>> popToViewController(
    platform::ui::NavigationController& navigation, const platform::ui::ViewController* target,
    bool animated, std::function<void()> completion);

}  // namespace sentrova
