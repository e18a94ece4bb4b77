#include "navigation/BaseRouter.h"

#include "navigation/ContainerViewController.h"
#include "navigation/PresentableNavigationController.h"
#include "navigation/SceneDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {
// The window of the application's scene delegate on the first connected scene, or null.
std::shared_ptr<ui::Window> sceneWindow() {
  const auto& scenes = ui::Application::shared().connectedScenes();
  if (scenes.empty()) return nullptr;
  auto* windowScene = dynamic_cast<ui::WindowScene*>(scenes.front().get());
  if (!windowScene) return nullptr;
  auto* delegate = dynamic_cast<SceneDelegate*>(windowScene->delegate.get());
  return delegate ? delegate->window : nullptr;
}

// Shows `screen` from the source with a platform presentation style.
void presentFrom(ui::ViewController* source, std::shared_ptr<ui::ViewController> screen,
                 ui::ModalPresentationStyle modalStyle, bool animated) {
  screen->modalPresentationStyle = modalStyle;
  if (source) source->present(std::move(screen), animated);
}
}  // namespace

void BaseRouter::present(std::shared_ptr<ui::ViewController> screen, BasePresentationStyle style) {
  if (!screen) return;
  if (auto* presentable = dynamic_cast<Presentable*>(screen.get()))
    presentable->setPresentationStyle(style);
  auto source = sourceViewController.lock();
  using Style = BasePresentationStyle;
  std::visit(
      [&](const auto& c) {
        using Case = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<Case, Style::Root>) {
          if (source) setRoot(screen, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::Modal> ||
                             std::is_same_v<Case, Style::Alert>) {
          presentFrom(source.get(), screen, ui::ModalPresentationStyle::fullScreen, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::ModalOverCurrentContext>) {
          presentFrom(source.get(), screen, ui::ModalPresentationStyle::overCurrentContext,
                      c.animated);
        } else if constexpr (std::is_same_v<Case, Style::ModalSheet>) {
          presentFrom(source.get(), screen, ui::ModalPresentationStyle::formSheet, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::Push>) {
          push(screen, c.animated);
        }
      },
      style.value());
}

void BaseRouter::push(std::shared_ptr<ui::ViewController> screen, bool animated) {
  auto source = sourceViewController.lock();
  ui::NavigationController* navigation = source ? source->navigationController() : nullptr;
  if (!navigation || !screen) return;
  navigation->pushViewController(std::move(screen), animated);
  navigation->view();  // the back swipe is made with the view
  if (auto pop = navigation->interactivePopGestureRecognizer()) {
    pop->setEnabled(true);
    pop->delegate = weak_from_this();
  }
}

void BaseRouter::close(bool animated, bool toRoot) {
  auto source = sourceViewController.lock();
  if (!source) return;
  if (auto* presentable = dynamic_cast<Presentable*>(source.get())) {
    auto style = presentable->presentationStyle();
    if (style.is<BasePresentationStyle::ModalLikePush>() ||
        style.is<BasePresentationStyle::Overtura>()) {
      source->dismiss(animated);
      return;
    }
  }
  if (auto* navigation = source->navigationController()) {
    if (toRoot)
      navigation->popToRootViewController(animated);
    else
      navigation->popViewController(animated);
    return;
  }
  source->dismiss(animated);
}

bool BaseRouter::shouldBeRequiredToFailBy(ui::GestureRecognizer& /*recognizer*/,
                                          ui::GestureRecognizer& /*other*/) {
  return true;
}

void BaseRouter::setRoot(std::shared_ptr<ui::ViewController> screen, bool animated) {
  auto nc = std::make_shared<PresentableNavigationController>(screen);
  auto container = std::make_shared<ContainerViewController>(screen, nc);
  auto window = sceneWindow();
  if (!window) return;
  if (!animated) {
    window->setRootViewController(container);
    return;
  }
  ui::AnimationOptions options;
  options.transitionCrossDissolve = true;
  ui::View::transition(*window, kRootDissolveDuration, options, [container] {
    if (auto current = sceneWindow()) current->setRootViewController(container);
  });
}

}  // namespace sentrova
