/*
 * Wraps push, pop and pop-to so each also runs a completion. All three share one helper that first
 * tries to attach the closure to the running transition and otherwise falls back to the main
 * queue.
 */
#include "extensions/NavigationControllerExtensions.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace sentrova {

namespace ui = platform::ui;
namespace fd = platform::foundation;

namespace {
void completeAfterMove(ui::NavigationController& navigation, bool animated,
                       std::function<void()> completion) {
  // An empty closure leaves nothing to schedule.
  if (!completion) return;
  // Each wrapper calls this after its push or pop, so the coordinator asked here belongs to that
  // move. If there is none, or it declines the alongside block, the completion falls through to
  // the main queue.
  if (animated)
    if (auto* coordinator = navigation.transitionCoordinator())
      if (coordinator->animateAlongsideTransition(
              {}, [completion](ui::TransitionContext&) { completion(); }))
        return;
  fd::DispatchQueue::main().async(std::move(completion));
}
}  // namespace

void pushViewController(ui::NavigationController& navigation,
                        std::shared_ptr<ui::ViewController> controller, bool animated,
                        std::function<void()> completion) {
  navigation.pushViewController(std::move(controller), animated);
  completeAfterMove(navigation, animated, std::move(completion));
}

std::shared_ptr<ui::ViewController> popViewController(ui::NavigationController& navigation,
                                                      bool animated,
                                                      std::function<void()> completion) {
  auto popped = navigation.popViewController(animated);
  completeAfterMove(navigation, animated, std::move(completion));
  return popped;
}

std::vector<std::shared_ptr<ui::ViewController>> popToViewController(
    ui::NavigationController& navigation, const ui::ViewController* target, bool animated,
    std::function<void()> completion) {
  auto popped = navigation.popToViewController(target, animated);
  completeAfterMove(navigation, animated, std::move(completion));
  return popped;
}

}  // namespace sentrova
