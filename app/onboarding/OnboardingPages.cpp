/*
 * Builds the individual onboarding pages: a blue and a dark opening page, a pass-code page and the
 * final picture pages. Each page makes its labels, images and controls through small make
 * functions, then adds them in setupLayout and pins them with constraints; two helpers share the
 * paragraph styling and the cropped picture setup. The pass-code page limits input in
 * shouldChangeCharacters, spaces the digits and sets isValid on every edit, and re-places its
 * show/hide button whenever the state flips. A final page ends the onboarding a fixed delay after
 * it appears.
 */
#include "onboarding/OnboardingPages.h"

#include "assets/Asset.h"
#include "extensions/Atributted.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/ViewExtensions.h"
#include "extensions/Weakly.h"
#include "onboarding/OnboardingFinish.h"
#include "onboarding/OnboardingLayout.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace sentrova {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

// Shared by the dark opening page, in 18-point medium, and the pass-code page, in 10-point
// regular.
constexpr const char* kDarkInvitation =
    "Answer a few simple questions to help us set up SNVA. It will take less than a minute.";

// A label with its text as a paragraph (alignment, line-height multiple), then its font, colour,
// centred and any number of lines.
void styleParagraph(ui::Label& label, const std::string& text, double multiple,
                    std::string_view face, double size, ui::Color color) {
  label.setAttributedText(Atributted::paragraph(text, gfx::TextAlignment::center, multiple));
  label.setFont(UIFont::font(face, size));
  label.setTextColor(color);
  label.setTextAlignment(gfx::TextAlignment::center);
  label.setNumberOfLines(0);
}

void clippedFill(ui::ImageView& view, const ImageResource& picture) {
  // Aspect fill covers the whole view, and clipping cuts off what spills past its bounds.
  view.setContentMode(ui::ContentMode::scaleAspectFill);
  view.setClipsToBounds(true);
  view.setImage(picture.load());
}

}  // namespace

// ---- Opening page, blue ------------------------------------------------------------------------

void OnbordingTypeOneFirstViewController::makeTitle(ui::Label& label) {
  // A 0.8 line-height multiple pulls the two capital lines of the 33-point title closer together.
  styleParagraph(label, "JUST CONFIGURE\nYOUR SNVA", 0.8, UIFont::Onest::black, 33,
                 ui::Color::white());
}

void OnbordingTypeOneFirstViewController::makeImage(ui::ImageView& view) {
  clippedFill(view, Asset::onboardingTypeOneFirstImage());
}

void OnbordingTypeOneFirstViewController::setupAppearance() { clearAppearance(*this); }

void OnbordingTypeOneFirstViewController::setupLayout() {
  view().addSubview(titleLabel.ptr());
  view().addSubview(imageView.ptr());
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(kTitleTop);
    make.centerX().equalToSuperview();
  });
  // The picture's height follows the device's screen height, not the page's, and is read once at
  // layout.
  const double height = ui::DeviceProfile::current().screenSize.height / kImageHeightDivisor;
  imageView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.height().equalTo(height);
    // Centred vertically, then raised by kImageAboveCentre.
    make.centerY().equalToSuperview().offset(-kImageAboveCentre);
    make.left().right().equalToSuperview();
  });
}

// ---- Opening page, dark ------------------------------------------------------------------------

void OnbordingTypeTwoFirstViewController::makeTitle(ui::Label& label) {
  styleParagraph(label, "Just configure your\nphone together!", 1.0, UIFont::Onest::black, 30,
                 ui::Color::white());
}

void OnbordingTypeTwoFirstViewController::makeDescription(ui::Label& label) {
  styleParagraph(label, kDarkInvitation, 1.0, UIFont::Onest::medium, 18, colorFromHex("777777"));
}

void OnbordingTypeTwoFirstViewController::makeImage(ui::ImageView& view) {
  clippedFill(view, Asset::onboardingTypeTwoFirstImage());
}

void OnbordingTypeTwoFirstViewController::setupAppearance() { clearAppearance(*this); }

// Built from the bottom up: the description is pinned to the bottom, the title to the description,
// and the picture fills from the top down to the title.
void OnbordingTypeTwoFirstViewController::setupLayout() {
  view().addSubview(titleLabel.ptr());
  view().addSubview(descriptionLabel.ptr());
  view().addSubview(imageView.ptr());
  titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
    make.bottom().equalTo(descriptionLabel->topAnchor()).offset(-kTitleAboveDescription);
    make.centerX().equalToSuperview();
  });
  // The description's bottom inset depends on whether the device has a tall top.
  const double bottom =
      hasTallTop(className().c_str()) ? kDescriptionBottomTall : kDescriptionBottomShort;
  descriptionLabel->makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(kDescriptionInset);
    make.bottom().equalToSuperview().inset(bottom);
  });
  imageView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    make.bottom().equalTo(titleLabel->topAnchor()).offset(-kImageAboveTitle);
  });
  // The picture takes the height the texts leave, shorter or taller than its own: the texts
  // keep every line and their natural height on every screen.
  imageView->setContentHuggingPriority(ui::LayoutPriority::low - 1, ui::LayoutAxis::vertical);
  imageView->setContentCompressionResistancePriority(ui::LayoutPriority::low - 1,
                                                     ui::LayoutAxis::vertical);
}

// ---- Pass-code page ------------------------------------------------------------------------

void OnbordingTypePasswordViewController::makeTitle(ui::Label& label) {
  styleParagraph(label, "Set a strong\npassword for SNVA", 1.0, UIFont::Onest::black, 30,
                 ui::Color::white());
}

void OnbordingTypePasswordViewController::makeSmallDescription(ui::Label& label) {
  styleParagraph(label, kDarkInvitation, 1.0, UIFont::Onest::regular, 10, colorFromHex("777777"));
}

// Digits only, from the number pad, hidden as typed until the show/hide button reveals them.
void OnbordingTypePasswordViewController::makeTextField(ui::TextField& field) {
  field.setFont(UIFont::font(UIFont::Onest::extraBold, 23));
  field.setBackgroundColor(ui::Color::clear());
  field.setTextColor(ui::Color::white());
  field.layer().setBorderColor(colorFromHex("BC56E3"));
  field.layer().setBorderWidth(1);
  field.layer().setCornerRadius(15);
  field.setTextAlignment(gfx::TextAlignment::center);
  field.keyboardType = ui::KeyboardType::numberPad;
  field.setSecureTextEntry(true);
  // As delegate, this page's shouldChangeCharacters caps the length.
  field.delegate = *this;
  field.addTarget(*this, &OnbordingTypePasswordViewController::textFieldEditingChanged,
                  ui::ControlEvent::editingChanged);
}

// Starts with the show icon, matching the secure entry the field starts with.
void OnbordingTypePasswordViewController::makeShowHideButton(ui::Button& button) {
  button.setBackgroundColor(ui::Color::clear());
  button.setImage(Asset::asset2TfShowImage().load());
  button.addTarget(*this, &OnbordingTypePasswordViewController::showHideButtonTapped,
                   ui::ControlEvent::touchUpInside);
}

void OnbordingTypePasswordViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Turned on so the page's tap recognizer receives taps.
  view().setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // A tap anywhere on the page passes the page view to tapGestureSelector.
  tap->addTarget(
      weakly(view(), [](ui::View& page, ui::GestureRecognizer&) { tapGestureSelector(page); }));
  view().addGestureRecognizer(tap);
}

void OnbordingTypePasswordViewController::setupAppearance() { clearAppearance(*this); }

// A top-down chain of title, description, field and button, with the small description pinned to
// the bottom on its own.
void OnbordingTypePasswordViewController::setupLayout() {
  view().addSubview(titleLabel.ptr());
  view().addSubview(descriptionLabel.ptr());
  view().addSubview(smallDescriptionLabel.ptr());
  view().addSubview(textField());
  view().addSubview(showHideButton());
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().inset(kTitleTop);
    make.centerX().equalToSuperview();
  });
  descriptionLabel->makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(titleLabel->bottomAnchor()).offset(kDescriptionBelowTitle);
    make.left().right().equalToSuperview().inset(kDescriptionInset);
  });
  // The small description's bottom inset depends on whether the device has a tall top.
  const double smallBottom = hasTallTop(className().c_str()) ? kSmallBottomTall : kSmallBottomShort;
  smallDescriptionLabel->makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(kSmallInset);
    make.bottom().equalToSuperview().inset(smallBottom);
  });
  textField->makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(descriptionLabel->bottomAnchor()).offset(kFieldBelowDescription);
    make.width().equalTo(kFieldWidth);
    make.height().equalTo(kFieldHeight);
    make.centerX().equalToSuperview();
  });
  placeShowHideButton();
}

// remakeConstraints drops the button's old constraints, so this can run again each time its width
// changes with the shown state.
void OnbordingTypePasswordViewController::placeShowHideButton() {
  const double width = passwordIsShowing ? kButtonWidthShown : kButtonWidthHidden;
  showHideButton->remakeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(textField->bottomAnchor()).offset(kButtonBelowField);
    make.width().equalTo(width);
    make.height().equalTo(kButtonHeight);
    make.centerX().equalToSuperview();
  });
}

bool OnbordingTypePasswordViewController::shouldChangeCharacters(ui::TextField& field,
                                                                 gfx::TextRange range,
                                                                 const std::string& replacement) {
  // Counted in UTF-16 units, as range.length is compared against them.
  const std::size_t current = gfx::utf16Length(field.text());
  // The result is the length after the edit: with 3 units typed, a 1-digit insertion over an empty
  // range gives 4, allowed only when kLength is at least 4.
  return current + gfx::utf16Length(replacement) - range.length <= kLength;
}

void OnbordingTypePasswordViewController::textFieldEditingChanged() {
  auto& field = textField();
  const std::string text = field.text();
  // Each edit re-applies the digit spacing to the whole text; an empty field is left as it is.
  if (!text.empty()) {
    gfx::AttributedString spaced(text);
    spaced.addAttributes({.kern = kDigitSpacing});
    field.setAttributedText(std::move(spaced));
  }
  // Reaching kLength closes the keyboard and makes the code valid; a shorter text, after a
  // deletion, makes it invalid again.
  const bool complete = gfx::utf16Length(text) >= kLength;
  if (complete) field.resignFirstResponder();
  isValid = complete;
}

void OnbordingTypePasswordViewController::showHideButtonTapped() {
  passwordIsShowing = !passwordIsShowing;
  // Showing the code turns secure entry off, and the icon switches to hide.
  textField->setSecureTextEntry(!passwordIsShowing);
  showHideButton->setImage(passwordIsShowing ? Asset::asset2TfHideImage().load()
                                             : Asset::asset2TfShowImage().load());
  // Re-placed because the button's width differs between the two states.
  placeShowHideButton();
}

// ---- Final pages -----------------------------------------------------------------------------

void OnboardingFinalPage::makeImage(ui::ImageView& view) const { clippedFill(view, picture()); }

void OnboardingFinalPage::setupAppearance() { clearAppearance(*this); }

void OnboardingFinalPage::setupLayout() {
  view().addSubview(imageView.ptr());
  imageView->makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

void OnboardingFinalPage::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // The pending call holds a strong reference to this page, so the page stays alive until the
  // delay has passed.
  auto keep = shared_from_this();
  // kFinishDelay after the page appears, the onboarding ends and the tab bar becomes the root.
  platform::foundation::DispatchQueue::main().asyncAfter(kFinishDelay,
                                                         [keep] { finishOnboarding(); });
}

// Each flow's final page differs only in the picture it shows.
const ImageResource& OnbordingTypeOneFinalViewController::picture() const {
  return Asset::asset1FinalBackImage();
}

const ImageResource& OnbordingTypeTwoFinalViewController::picture() const {
  return Asset::asset2FinalBackImage();
}

}  // namespace sentrova
