/*
 * Builds the how-to guide as one vertical stack that fills this view: the introduction label, then
 * three horizontal rows, each a one-line digit label beside a wrapping step text. Every label
 * comes from the local label helper, so all share left alignment and unlimited lines unless
 * changed afterwards. The texts are read while setupLayout runs.
 */
#include "screens/howtouse/HowToUseGuideView.h"

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "platform/foundation/LocalizedStringTable.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {

// Left-aligned with no line limit, so a long text wraps inside the width the stack gives it.
std::shared_ptr<ui::Label> label(std::string text, std::string_view face, double size,
                                 ui::Color color) {
  auto label = std::make_shared<ui::Label>();
  label->setText(std::move(text));
  label->setFont(UIFont::font(face, size));
  label->setTextColor(color);
  label->setTextAlignment(platform::gfx::TextAlignment::left);
  label->setNumberOfLines(0);
  return label;
}

}  // namespace

// The number's decimal form is the key, so 2 is looked up under "2" in the main string table.
std::string HowToUseGuideView::digit(int number) {
  return platform::foundation::LocalizedStringTable::main().localizedString(std::to_string(number));
}

void HowToUseGuideView::setupLayout() {
  auto& texts = LocalizationManager::shared();
  body_ = std::make_shared<ui::StackView>();
  body_->setAxis(ui::StackView::Axis::vertical);
  body_->setSpacing(0);
  // Each row spans the guide; its text starts at the left and wraps at the right edge.
  body_->setAlignment(ui::StackView::Alignment::fill);
  body_->addArrangedSubview(label(texts.localized("text_how_to_use_intro"),
                                  UIFont::Onest::extraBold, 14, ui::Color::black()));
  // Step keys run from how_to_use_step_1 to how_to_use_step_3; another step needs both this bound
  // and a new key.
  for (int n = 1; n <= 3; ++n) {
    auto row = std::make_shared<ui::StackView>();
    row->setAxis(ui::StackView::Axis::horizontal);
    // Centres the digit vertically against its step text, however many lines that text takes.
    row->setAlignment(ui::StackView::Alignment::center);
    row->setSpacing(kDigitGap);
    auto number = label(digit(n), UIFont::Onest::black, 40, colorFromHex("277DFF"));
    // The digit stays on one line, so only the step text beside it wraps.
    number->setNumberOfLines(1);
    row->addArrangedSubview(number);
    row->addArrangedSubview(label(texts.localized("how_to_use_step_" + std::to_string(n)),
                                  UIFont::Onest::medium, 14, ui::Color::black()));
    body_->addArrangedSubview(row);
  }
  addSubview(body_);
  // With all four edges pinned, the guide's height follows the stack's content.
  body_->makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
}

}  // namespace sentrova
