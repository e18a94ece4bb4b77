#pragma once
// What the main screen needs of the screen that holds it to point its settings tip at the
// settings item of the tab bar. Without a parent that offers it, the settings tip is skipped.

#include "platform/ui/View.h"

namespace sentrova {

class SettingsTabAnchoring {
 public:
  virtual ~SettingsTabAnchoring() = default;
  // The settings item of the bar.
  virtual platform::ui::View& settingsItemView() = 0;
};

}  // namespace sentrova
