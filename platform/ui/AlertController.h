#pragma once
// An alert: a title, a message and buttons for its actions in a 270-point box in the middle of a
// dimmed screen. It is presented as a custom presentation (the screen below stays and hears no
// appearance calls); tapping an action dismisses the alert and runs the action's handler once
// the dismissal has ended.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class Button;
class Label;

struct AlertAction {
  enum class Style { defaultStyle, cancel, destructive };
  std::string title;
  Style style = Style::defaultStyle;
  std::function<void()> handler;
};

class AlertController : public ViewController {
 public:
  static constexpr double kWidth = 270;
  static constexpr double kPresentDuration = 0.25;
  static constexpr double kDismissDuration = 0.2;

  AlertController(std::string title, std::string message);
  static std::shared_ptr<AlertController> make(std::string title, std::string message);

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  // Actions are added before the alert is shown.
  void addAction(AlertAction action);
  const std::vector<AlertAction>& actions() const { return actions_; }

  // Taps the action's button: dismisses, then runs its handler.
  void performAction(std::size_t index);

  void loadView() override;
  // The box's size for its content.
  Size preferredContentSize() const;

 private:
  class Transitioning;
  std::string title_, message_;
  std::vector<AlertAction> actions_;
  std::shared_ptr<Transitioning> transitioning_;
  std::shared_ptr<Label> titleLabel_, messageLabel_;
  std::vector<std::shared_ptr<Button>> buttons_;
  bool acting_ = false;
};

}  // namespace platform::ui
