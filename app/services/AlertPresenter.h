#pragma once
// How the services show an alert: on the top screen of the key window, animated. The interface
// layer installs the presenter; with none installed, or when there is no top screen, present()
// answers false and nothing is shown.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sentrova {

struct AlertAction {
  enum class Style { defaultStyle, cancel, destructive };
  std::string title;
  Style style = Style::defaultStyle;
  std::function<void()> handler;  // on the main thread, after the alert is dismissed
};

// An alert-style alert.
struct Alert {
  std::string title;
  std::string message;
  std::vector<AlertAction> actions;
};

class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;

  // Presents the alert, animated, on the top view controller of the key window (main thread).
  // False when there is no top screen: nothing is shown.
  virtual bool present(const Alert& alert) = 0;
  // Opens the application's page of the system settings, when the system can open it.
  virtual void openApplicationSettings() = 0;

  static std::shared_ptr<AlertPresenter> current();  // may be null: no screen at all
  static void use(std::shared_ptr<AlertPresenter> presenter);
};

}  // namespace sentrova
