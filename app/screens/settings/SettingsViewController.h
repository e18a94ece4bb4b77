#pragma once
// The settings tab: the alarm's motion sensitivity on a slider, one choice each of the alarm's
// trigger, the flash mode and the vibration mode, and at the bottom the links to the privacy
// policy and the terms of use, which open as a web page sheet. Every change is stored and
// synchronised at once; the screen shows the stored values as they were when it was built.

#include <memory>
#include <string>

#include "extensions/Lazy.h"
#include "models/SettingsViewModel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "screens/settings/SettingsStackViewItem.h"
#include "views/BaseNavBarView.h"
#include "views/BaseViewController.h"
#include "views/BubbleButton.h"
#include "views/CustomSlider.h"

namespace sentrova {

class SettingsViewController : public BaseViewController<SettingsViewModel> {
 public:
  // The maker's web site; the two legal pages lie under it.
  static constexpr const char* kWebSite = "https://sentrova.example";
  static std::string privacyPolicyURL();
  static std::string termsOfUseURL();

  explicit SettingsViewController(std::shared_ptr<SettingsViewModel> model);
  ~SettingsViewController() override;

  Lazy<BaseNavBarView> navBarView;
  Lazy<BubbleButton> termsOfUseButton;
  Lazy<BubbleButton> privacyPolicyButton;
  Lazy<platform::ui::ScrollView> scrollView;
  Lazy<platform::ui::View> containerView;
  Lazy<platform::ui::Label> sensitivityTitleLabel;
  Lazy<CustomSlider> sensitivitySliderView;
  Lazy<platform::ui::View> separatorFirstView;
  Lazy<platform::ui::Label> activateByTitleLabel;
  Lazy<platform::ui::StackView> activateByStackView;
  Lazy<platform::ui::View> activateBySeparatorView;
  Lazy<platform::ui::Label> flashModeTitleLabel;
  Lazy<platform::ui::StackView> flashModeStackView;
  Lazy<platform::ui::View> flashModeSeparatorView;
  Lazy<platform::ui::Label> vibrationModeTitleLabel;
  Lazy<platform::ui::StackView> vibrationModeStackView;
  Lazy<platform::ui::StackView> stackView;

  void viewDidLoad() override;
  void setupAppearance() override;
  void setupLayout() override;

  void setupOptionRows();
  void activatedByModeSelected(const SettingsOption& item);
  void flashModeSelected(const SettingsOption& item);
  void vibrationModeSelected(const SettingsOption& item);
  void sliderValueChanged(platform::ui::Slider& slider);
  void saveSensitivity(platform::ui::Slider& slider);
  void privacyPolicyButtonTapped();
  void termsOfUseButtonTapped();
  void openLink(const std::string& url);

 private:
  template <class Mode>
  void addRows(platform::ui::StackView& stack, Defaults::Key key,
               void (SettingsViewController::*handler)(const SettingsOption&));
  template <class Mode>
  void select(const SettingsOption& item, Defaults::Key key, platform::ui::StackView& stack);
};

}  // namespace sentrova
