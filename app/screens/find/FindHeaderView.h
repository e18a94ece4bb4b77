#pragma once
// The find screen's table header: the orange swipe switch that starts and stops the sound
// listener, the chosen sound's picture beside it, and a grey caption under it. Swiping it off
// also stops the alarm; a stop of the alarm from anywhere puts an active switch back. When the
// switch was swiped on but nothing listens once the microphone answer is in (no access, no
// microphone), it goes back on the next turn of the main queue and `listeningFailed` runs.

#include <functional>
#include <memory>

#include "extensions/Lazy.h"
#include "models/FindViewModel.h"
#include "models/SwitchItamable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "views/BaseView.h"
#include "views/BubbleButton.h"
#include "views/MainSwitchView.h"

namespace sentrova {

class FindHeaderView : public BaseView {
 public:
  static constexpr double kHeight = 120;
  static constexpr const char* kStopSource = "find stateActivationStatusChanged";

  explicit FindHeaderView(SwitchItamable selectedType);
  ~FindHeaderView() override;

  Lazy<MainSwitchView> switchView;
  Lazy<platform::ui::ImageView> selectedImageView;
  Lazy<BubbleButton> infoButton;

  const SwitchItamable& selectedType() const { return selectedType_; }
  // Hands the item to the switch (shown the next time it turns active) and redraws the picture.
  void setSelectedType(SwitchItamable type);

  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageViewRightPaddingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> selectedImageCenterYConstraint;

  // Set by the screen: shows that the microphone cannot be used.
  std::function<void()> listeningFailed;

  void setup() override;
  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  void updateSelectedType();
  void activationChanged(bool active);
  void alarmStopped();

 private:
  SwitchItamable selectedType_;
};

}  // namespace sentrova
