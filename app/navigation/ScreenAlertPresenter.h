#pragma once
// Shows the services' alerts as platform alerts on the top screen of the key window; installed by
// the scene delegate when the window is made.

#include "services/AlertPresenter.h"

namespace sentrova {

class ScreenAlertPresenter : public AlertPresenter {
 public:
  // False, and nothing shown, when no screen is on top.
  bool present(const Alert& alert) override;
  // There is no settings page here: one line names the device permissions to grant.
  void openApplicationSettings() override;
};

}  // namespace sentrova
