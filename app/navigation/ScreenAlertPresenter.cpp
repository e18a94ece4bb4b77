/*
 * Turns the services' Alert values into platform alert controllers and presents them on the top
 * screen.
 */
#include "navigation/ScreenAlertPresenter.h"

#include "navigation/ContainerViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {
// Maps the services' action styles onto the platform's; default and any unlisted style give the
// default style.
ui::AlertAction::Style styleOf(AlertAction::Style style) {
  switch (style) {
    case AlertAction::Style::cancel:
      return ui::AlertAction::Style::cancel;
    case AlertAction::Style::destructive:
      return ui::AlertAction::Style::destructive;
    case AlertAction::Style::defaultStyle:
      break;
  }
  return ui::AlertAction::Style::defaultStyle;
}
}  // namespace

bool ScreenAlertPresenter::present(const Alert& alert) {
  ui::ViewController* top = topViewController();
  if (!top) return false;
  auto controller = ui::AlertController::make(alert.title, alert.message);
  // Actions are added in the alert's order, each with its own handler.
  for (const auto& action : alert.actions)
    controller->addAction({action.title, styleOf(action.style), action.handler});
  top->present(controller, true);
  return true;
}

void ScreenAlertPresenter::openApplicationSettings() {
  // Hands the platform's settings URL to the application to open.
  ui::Application::shared().open(ui::Application::openSettingsURLString);
}

}  // namespace sentrova
