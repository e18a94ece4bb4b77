/*
 * Builds the settings screen and writes each change straight to storage. The constructor gives
 * every lazy subview its styling, and setupLayout stacks them inside a scrolling container.
 * viewDidLoad adds one row per option value to each of the three groups and checks the stored
 * value. A row's tap reaches its group's handler, which stores the choice and refreshes the check
 * boxes of that group only. The slider stores the sensitivity on every change, and the two links
 * at the bottom open web pages in a form sheet.
 */
#include "screens/settings/SettingsViewController.h"

#include <algorithm>

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/Weakly.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Text.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/WebPageViewController.h"
#include "services/LocalizationManager.h"
#include "services/Sensitivity.h"

namespace sentrova {

namespace ui = platform::ui;
using Mode = SettingsViewModel;

namespace {
std::string localized(std::string_view key) { return LocalizationManager::shared().localized(key); }

void styleGroupTitle(ui::Label& label, std::string_view key) {
  label.setText(localized(key));
  label.setFont(UIFont::font(UIFont::Onest::extraBold, 14));
  label.setTextColor(ui::Color::black());
  label.setTextAlignment(platform::gfx::TextAlignment::left);
}

// Colours the 1-point separator lines grey; setupLayout gives them their height.
void styleLine(ui::View& line) { line.setBackgroundColor(colorFromHex("CECECE")); }

void styleColumn(ui::StackView& stack) {
  stack.setAxis(ui::StackView::Axis::vertical);
  stack.setSpacing(0);
  stack.setDistribution(ui::StackView::Distribution::fill);
}

void styleLink(BubbleButton& button, std::string_view key) {
  button.setTitle(localized(key));
  button.titleLabel().setFont(UIFont::font(UIFont::Onest::bold, 14));
  auto gray = colorFromHex("B0B0B0");
  button.setTitleColor(gray);
  button.setTitleColor(gray.withAlpha(0.7), ui::ControlState::highlighted);
  button.setBackgroundColor(ui::Color::clear());
}

// Flushes stored values after each change so they are written at once.
void synchronize() { platform::foundation::UserDefaults::standard().synchronize(); }

// What each group shows when nothing (or nothing decodable) is stored.
template <class M>
M notSet();
template <>
Mode::ActivatedByMode notSet() {
  return Mode::ActivatedByMode::motionDetect;
}
template <>
Mode::FlashMode notSet() {
  return Mode::FlashMode::defaultMode;
}
template <>
Mode::VibrationMode notSet() {
  return Mode::VibrationMode::defaultMode;
}
}  // namespace

std::string SettingsViewController::privacyPolicyURL() {
  // Both links are paths under kWebSite.
  return std::string(kWebSite) + "/privacypolicy";
}
std::string SettingsViewController::termsOfUseURL() {
  return std::string(kWebSite) + "/termsofuse";
}

SettingsViewController::SettingsViewController(std::shared_ptr<SettingsViewModel> model)
    : BaseViewController(std::move(model)),
      navBarView([this] {
        // The title is shown upper-cased, and the bar gets the router to navigate with.
        auto bar = BaseView::create<BaseNavBarView>(
            platform::gfx::uppercased(localized("title_settings")), true);
        bar->navigator = router;
        return bar;
      }),
      termsOfUseButton([this](BubbleButton& button) {
        styleLink(button, "link_eula");
        button.addTarget(*this, &SettingsViewController::termsOfUseButtonTapped,
                         ui::ControlEvent::touchUpInside);
      }),
      privacyPolicyButton([this](BubbleButton& button) {
        styleLink(button, "link_privacy_policy");
        button.addTarget(*this, &SettingsViewController::privacyPolicyButtonTapped,
                         ui::ControlEvent::touchUpInside);
      }),
      scrollView([](ui::ScrollView& s) { s.alwaysBounceVertical = true; }),
      containerView([](ui::View& v) { v.setBackgroundColor(ui::Color::white()); }),
      sensitivityTitleLabel([](ui::Label& l) { styleGroupTitle(l, "label_sensitivity"); }),
      sensitivitySliderView([this](CustomSlider& slider) {
        // The slider runs from 0 to 1.
        slider.setMinimumValue(0);
        slider.setMaximumValue(1);
        // The value the detectors use, also where the stored one is out of range.
        slider.setValue(readSensitivity(viewModel->defaults));
        slider.addTarget(*this, &SettingsViewController::sliderValueChanged,
                         ui::ControlEvent::valueChanged);
      }),
      separatorFirstView(styleLine),
      activateByTitleLabel([](ui::Label& l) { styleGroupTitle(l, "label_activate_by"); }),
      activateByStackView(styleColumn),
      activateBySeparatorView(styleLine),
      flashModeTitleLabel([](ui::Label& l) { styleGroupTitle(l, "label_flash_mode"); }),
      flashModeStackView(styleColumn),
      flashModeSeparatorView(styleLine),
      vibrationModeTitleLabel([](ui::Label& l) { styleGroupTitle(l, "label_vibration_mode"); }),
      vibrationModeStackView(styleColumn),
      stackView([this](ui::StackView& stack) {
        // Places the privacy policy link on the left and the terms of use to its right, 20 points
        // apart; setupLayout centres this row 24 points above the screen's bottom.
        stack.addArrangedSubview(privacyPolicyButton());
        stack.addArrangedSubview(termsOfUseButton());
        stack.setAxis(ui::StackView::Axis::horizontal);
        stack.setSpacing(20);
        stack.setDistribution(ui::StackView::Distribution::fill);
      }) {}

SettingsViewController::~SettingsViewController() = default;

void SettingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The option rows are added after the base loading steps, and each group's checked row comes
  // from the value stored at that moment.
  setupOptionRows();
}

void SettingsViewController::setupAppearance() { whiteAppearance(*this); }

void SettingsViewController::setupLayout() {
  ui::View& root = view();
  root.addSubview(navBarView());
  root.addSubview(stackView());
  root.addSubview(scrollView());
  scrollView->addSubview(containerView());
  // Every group view shares the container as its superview, because their constraints refer to it.
  for (ui::View* v : std::initializer_list<ui::View*>{
           &sensitivityTitleLabel.get(), &separatorFirstView.get(), &sensitivitySliderView.get(),
           &activateByTitleLabel.get(), &activateByStackView.get(), &activateBySeparatorView.get(),
           &flashModeTitleLabel.get(), &flashModeStackView.get(), &flashModeSeparatorView.get(),
           &vibrationModeTitleLabel.get(), &vibrationModeStackView.get()})
    containerView->addSubview(*v);

  navBarView().makeConstraints(
      [](ui::ConstraintMaker& make) { make.top().left().right().equalToSuperview(); });
  stackView().makeConstraints([](ui::ConstraintMaker& make) {
    make.centerX().equalToSuperview();
    make.bottom().equalToSuperview().inset(24);
    make.height().equalTo(30);
  });
  scrollView->makeConstraints([&](ui::ConstraintMaker& make) {
    // The scroll view fills the space between the bar and the link row.
    make.top().equalTo(navBarView().bottomAnchor());
    make.left().right().equalToSuperview();
    make.bottom().equalTo(stackView().topAnchor());
  });
  containerView->makeConstraints([](ui::ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    // Fixing the container to the screen width keeps its content from scrolling sideways. Its
    // height comes from the chain of views down to the vibration stack's 50-point bottom inset.
    make.width().equalTo(ui::DeviceProfile::current().screenSize.width);
  });
  sensitivityTitleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(20);
    make.left().equalToSuperview().inset(30);
  });
  sensitivitySliderView().makeConstraints([&](ui::ConstraintMaker& make) {
    // The slider fills the space to the right of the title, starting 17 points after it, with its
    // centre 4 points below the title's centre.
    make.left().equalTo(sensitivityTitleLabel->rightAnchor()).offset(17);
    make.centerY().equalTo(sensitivityTitleLabel->centerYAnchor()).offset(4);
    make.right().equalToSuperview().inset(30);
  });
  separatorFirstView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(sensitivityTitleLabel->bottomAnchor()).offset(15);
    make.left().right().equalToSuperview().inset(30);
    make.height().equalTo(1);
  });
  struct Group {
    ui::View* above;
    ui::Label* title;
    ui::StackView* stack;
    ui::View* line;  // none for the last group
  };
  const Group groups[] = {
      {&separatorFirstView.get(), &activateByTitleLabel.get(), &activateByStackView.get(),
       &activateBySeparatorView.get()},
      {&activateBySeparatorView.get(), &flashModeTitleLabel.get(), &flashModeStackView.get(),
       &flashModeSeparatorView.get()},
      {&flashModeSeparatorView.get(), &vibrationModeTitleLabel.get(), &vibrationModeStackView.get(),
       nullptr},
  };
  for (const Group& g : groups) {
    g.title->makeConstraints([&](ui::ConstraintMaker& make) {
      make.top().equalTo(g.above->bottomAnchor()).offset(15);
      make.left().right().equalToSuperview().inset(30);
    });
    g.stack->makeConstraints([&](ui::ConstraintMaker& make) {
      make.top().equalTo(g.title->bottomAnchor()).offset(11);
      make.left().right().equalToSuperview().inset(30);
    });
    if (!g.line) continue;
    g.line->makeConstraints([&](ui::ConstraintMaker& make) {
      make.top().equalTo(g.stack->bottomAnchor()).offset(11);
      make.left().right().equalToSuperview().inset(30);
      make.height().equalTo(1);
    });
  }
  // This bottom constraint closes the vertical chain, which gives the container, and so the scroll
  // content, its height.
  vibrationModeStackView->makeConstraints(
      [](ui::ConstraintMaker& make) { make.bottom().equalToSuperview().inset(50); });
}

template <class ModeType>
void SettingsViewController::addRows(
    ui::StackView& stack, Defaults::Key key,
    void (SettingsViewController::*handler)(const SettingsOption&)) {
  // A missing or undecodable value falls back to notSet, so one row starts checked as long as the
  // stored value is among allCases.
  ModeType stored = viewModel->defaults.getCodable<ModeType>(key).value_or(notSet<ModeType>());
  for (ModeType mode : allCases<ModeType>()) {
    auto row = BaseView::create<SettingsStackViewItem>(SettingsOption(mode), mode == stored);
    // Each row keeps the group's handler member pointer and calls it on this screen.
    row->tapped = weakly(*this, [handler](SettingsViewController& self,
                                          const SettingsOption& item) { (self.*handler)(item); });
    stack.addArrangedSubview(row);
  }
}

void SettingsViewController::setupOptionRows() {
  addRows<Mode::ActivatedByMode>(activateByStackView.get(), Defaults::Key::activatedByMode,
                                 &SettingsViewController::activatedByModeSelected);
  addRows<Mode::FlashMode>(flashModeStackView.get(), Defaults::Key::flashMode,
                           &SettingsViewController::flashModeSelected);
  addRows<Mode::VibrationMode>(vibrationModeStackView.get(), Defaults::Key::vibrationMode,
                               &SettingsViewController::vibrationModeSelected);
}

template <class ModeType>
void SettingsViewController::select(const SettingsOption& item, Defaults::Key key,
                                    ui::StackView& stack) {
  // An option of another group's type gives null and is ignored.
  const ModeType* chosen = std::get_if<ModeType>(&item);
  if (!chosen) return;
  auto& defaults = viewModel->defaults;
  // Choosing the value already stored, or the fallback when nothing is stored, changes nothing.
  if (*chosen == defaults.getCodable<ModeType>(key).value_or(notSet<ModeType>())) return;
  defaults.setCodable(*chosen, key);
  synchronize();
  for (const auto& view : stack.arrangedSubviews()) {
    auto* row = dynamic_cast<SettingsStackViewItem*>(view.get());
    if (!row) continue;
    // Variants are equal only with the same mode type and the same value, so only the tapped row
    // ends up checked.
    row->selected = row->item == item;
    row->updateCheckbox();
  }
}

void SettingsViewController::activatedByModeSelected(const SettingsOption& item) {
  select<Mode::ActivatedByMode>(item, Defaults::Key::activatedByMode, activateByStackView.get());
}

void SettingsViewController::flashModeSelected(const SettingsOption& item) {
  select<Mode::FlashMode>(item, Defaults::Key::flashMode, flashModeStackView.get());
}

void SettingsViewController::vibrationModeSelected(const SettingsOption& item) {
  select<Mode::VibrationMode>(item, Defaults::Key::vibrationMode, vibrationModeStackView.get());
}

void SettingsViewController::sliderValueChanged(ui::Slider& slider) { saveSensitivity(slider); }

void SettingsViewController::saveSensitivity(ui::Slider& slider) {
  // Every valueChanged event writes and flushes the slider's value, so a drag stores each value it
  // passes through.
  viewModel->defaults.set(slider.value(), Defaults::Key::sensitivity);
  synchronize();
}

void SettingsViewController::privacyPolicyButtonTapped() { openLink(privacyPolicyURL()); }

void SettingsViewController::termsOfUseButtonTapped() { openLink(termsOfUseURL()); }

void SettingsViewController::openLink(const std::string& url) {
  auto page = std::make_shared<ui::WebPageViewController>(url);
  page->modalPresentationStyle = ui::ModalPresentationStyle::formSheet;
  // Presents the page modally over this screen as a form sheet.
  present(page, true);
}

}  // namespace sentrova
