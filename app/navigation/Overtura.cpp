/*
 * Supplies the platform's transitioning hooks for a custom presentation: a presentation controller
 * is built for each presentation from this presenter's settings. The animators come from the
 * transition types, falling back from the dismiss type to the present type to the presentation
 * type's default. `present` sets the presenter as the screen's delegate and selects the custom
 * style before handing the screen to the presenting controller.
 */
#include "navigation/Overtura.h"

#include "navigation/OverturaController.h"
#include "platform/ui/ViewController.h"

namespace sentrova {

namespace ui = platform::ui;

void Overtura::setViewControllerForContext(const std::shared_ptr<ui::ViewController>& controller) {
  viewControllerForContext_ = controller;
  // Only a loaded view yields a frame; writing the controller before its view loads leaves the
  // context frame empty.
  ui::View* view = controller ? controller->viewIfLoaded() : nullptr;
  if (!view) {
    contextFrame_.reset();
    return;
  }
  // Converting to a null view gives the bounds in window coordinates.
  contextFrame_ = view->convert(view->bounds(), nullptr);
}

TransitionType Overtura::defaultTransition(const PresentationType& type) {
  // Only `topHalf` enters from the top; every other type covers from below.
  return type.kind() == PresentationType::Kind::topHalf ? TransitionType::coverVerticalFromTop()
                                                        : TransitionType::coverVertical();
}

std::shared_ptr<ui::PresentationController> Overtura::presentationController(
    ui::ViewController& presented, ui::ViewController* presenting, ui::ViewController& /*source*/) {
  return OverturaController::create(*this, presented, presenting);
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> Overtura::animationControllerForPresented(
    ui::ViewController& /*presented*/, ui::ViewController& /*presenting*/,
    ui::ViewController& /*source*/) {
  return transitionType.value_or(defaultTransition(presentationType)).animation();
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> Overtura::animationControllerForDismissed(
    ui::ViewController& /*dismissed*/) {
  // With only `transitionType` set, dismissal reverses that same animation; with neither set, a
  // `topHalf` presentation dismisses with `coverVerticalFromTop`.
  return dismissTransitionType
      .value_or(transitionType.value_or(defaultTransition(presentationType)))
      .animation();
}

void Overtura::present(ui::ViewController& presenting,
                       std::shared_ptr<ui::ViewController> presented, bool animated,
                       std::function<void()> completion) {
  if (!presented) return;
  // The presenter itself is passed, and the platform holds it weakly, so the caller must keep this
  // presenter alive until the dismissal.
  presented->transitioningDelegate = *this;
  presented->modalPresentationStyle = ui::ModalPresentationStyle::custom;
  presenting.present(std::move(presented), animated, std::move(completion));
}

}  // namespace sentrova
