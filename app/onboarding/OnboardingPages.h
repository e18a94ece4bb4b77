#pragma once
// The fixed pages of the question flows: the opening pages (blue and dark), the dark flows'
// pass-code page, and the final pages, which show a full-screen picture and, 3 s after they
// appear, end the onboarding (stored flag, tab bar). Nothing on them is stored or sent; the pass
// code lives only in its field.

#include <memory>

#include "assets/Asset.h"
#include "extensions/Lazy.h"
#include "models/BaseViewModel.h"
#include "onboarding/Validatable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "views/BaseViewController.h"

namespace sentrova {

class OnbordingTypeOneFirstViewController : public BaseViewController<BaseViewModel> {
 public:
  static constexpr double kTitleTop = 87, kImageAboveCentre = 20, kImageHeightDivisor = 2.37;

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::Label> titleLabel{makeTitle};
  Lazy<platform::ui::ImageView> imageView{makeImage};

  void setupAppearance() override;
  void setupLayout() override;

 private:
  static void makeTitle(platform::ui::Label& label);
  static void makeImage(platform::ui::ImageView& view);
};

class OnbordingTypeTwoFirstViewController : public BaseViewController<BaseViewModel> {
 public:
  static constexpr double kTitleAboveDescription = 25, kDescriptionInset = 36;
  static constexpr double kDescriptionBottomTall = 182, kDescriptionBottomShort = 158;
  static constexpr double kImageAboveTitle = 41;

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::Label> titleLabel{makeTitle};
  Lazy<platform::ui::Label> descriptionLabel{makeDescription};
  Lazy<platform::ui::ImageView> imageView{makeImage};

  void setupAppearance() override;
  void setupLayout() override;

  // The dark flows' invitation, shared with the pass-code page.
  static void makeDescription(platform::ui::Label& label);

 private:
  static void makeTitle(platform::ui::Label& label);
  static void makeImage(platform::ui::ImageView& view);
};

// Four digits or more make the page valid; the field never takes more than four characters
// (counted in UTF-16 units, as the ranges are), typed or pasted. The fourth digit takes the
// keypad away; a tap on the field brings it back; a tap elsewhere on the page ends editing.
class OnbordingTypePasswordViewController : public BaseViewController<BaseViewModel>,
                                            public Validatable,
                                            public platform::ui::TextFieldDelegate {
 public:
  static constexpr double kTitleTop = 73, kDescriptionBelowTitle = 25, kDescriptionInset = 32;
  static constexpr double kSmallInset = 36, kSmallBottomTall = 167, kSmallBottomShort = 143;
  static constexpr double kFieldBelowDescription = 25, kFieldWidth = 284, kFieldHeight = 61;
  static constexpr double kButtonBelowField = 2, kButtonHeight = 40;
  static constexpr double kButtonWidthHidden = 150, kButtonWidthShown = 140;
  static constexpr double kDigitSpacing = 12.0;
  static constexpr std::size_t kLength = 4;

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::Label> titleLabel{makeTitle};
  Lazy<platform::ui::Label> descriptionLabel{OnbordingTypeTwoFirstViewController::makeDescription};
  Lazy<platform::ui::Label> smallDescriptionLabel{makeSmallDescription};
  Lazy<platform::ui::TextField> textField{
      [this](platform::ui::TextField& field) { makeTextField(field); }};
  Lazy<platform::ui::Button> showHideButton{
      [this](platform::ui::Button& button) { makeShowHideButton(button); }};
  bool passwordIsShowing = false;

  void viewDidLoad() override;
  void setupAppearance() override;
  void setupLayout() override;

  // Accepts a change only when the text stays at most four characters long.
  bool shouldChangeCharacters(platform::ui::TextField& field, platform::gfx::TextRange range,
                              const std::string& replacement) override;
  // Spaces the digits, takes the keypad away at four and sets `isValid`.
  virtual void textFieldEditingChanged();
  // Shows or hides the digits, with the button's picture and width to match.
  virtual void showHideButtonTapped();

 private:
  static void makeTitle(platform::ui::Label& label);
  static void makeSmallDescription(platform::ui::Label& label);
  void makeTextField(platform::ui::TextField& field);
  void makeShowHideButton(platform::ui::Button& button);
  void placeShowHideButton();
};

// The final page of a question flow: the flow's picture over the whole screen; nothing to tap.
class OnboardingFinalPage : public BaseViewController<BaseViewModel> {
 public:
  static constexpr double kFinishDelay = 3.0;

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::ImageView> imageView{
      [this](platform::ui::ImageView& view) { makeImage(view); }};

  void setupAppearance() override;
  void setupLayout() override;
  // Schedules `finishOnboarding` 3 s later on the main queue; the work item keeps the page.
  void viewDidAppear(bool animated) override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::lightContent;
  }

 protected:
  virtual const ImageResource& picture() const = 0;

 private:
  void makeImage(platform::ui::ImageView& view) const;
};

class OnbordingTypeOneFinalViewController : public OnboardingFinalPage {
 public:
  using OnboardingFinalPage::OnboardingFinalPage;

 protected:
  const ImageResource& picture() const override;
};

class OnbordingTypeTwoFinalViewController : public OnboardingFinalPage {
 public:
  using OnboardingFinalPage::OnboardingFinalPage;

 protected:
  const ImageResource& picture() const override;
};

}  // namespace sentrova
