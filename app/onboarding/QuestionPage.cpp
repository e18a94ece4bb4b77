/*
 * Implements the answer row and the question page. A row builds its title, check box and gradient
 * lazily. Its setup lays it out, puts the gradient beneath the other sublayers and shows the
 * unchosen state, and layoutSubviews keeps the gradient the row's size. The page builds its rows
 * in viewDidLoad through the subclass's makeRow and stacks them near the bottom. The question goes
 * above the rows, and the picture is centred between the safe area top and the question. Each
 * row's tap sets isValid and calls selectAnswer, which rewrites isSelected on every row.
 */
#include "onboarding/QuestionPage.h"

#include "assets/Asset.h"
#include "extensions/Atributted.h"
#include "extensions/Fonts.h"
#include "extensions/ViewControllerExtensions.h"
#include "extensions/Weakly.h"
#include "onboarding/OnboardingLayout.h"
#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

// ---- AnswerRow -------------------------------------------------------------------------------

std::shared_ptr<ui::GradientLayer> AnswerRow::makeGradient() const {
  const auto& look = style();
  auto gradient = ui::GradientLayer::make();
  gradient->setColors({look.selectedFrom, look.selectedTo});
  // Start and end both sit at mid-height, from the left edge (0) to the right edge (1), so the
  // colours run horizontally.
  gradient->setStartPoint({0, 0.5});
  gradient->setEndPoint({1, 0.5});
  gradient->setCornerRadius(kCornerRadius);
  gradient->setOpacity(look.selectedOpacity);
  gradient->setHidden(true);
  return gradient;
}

void AnswerRow::makeTitle(ui::Label& label) const {
  label.setAttributedText(attributedTitle());
  label.setTextAlignment(gfx::TextAlignment::left);
}

void AnswerRow::makeCheckBox(ui::ImageView& view) {
  view.setContentMode(ui::ContentMode::scaleAspectFill);
  view.setClipsToBounds(true);
}

gfx::AttributedString AnswerRow::attributedTitle() const {
  static constexpr const char* kLetters[] = {"A:", "B:", "C:", "D:"};
  // Indexes 0 to 3 map to "A:" to "D:". Any other index, such as a fifth answer at 4, gets an
  // empty letter but still shows its text.
  const std::string letter = index >= 0 && index < 4 ? kLetters[index] : "";
  return Atributted::compose(
      {{letter, UIFont::font(UIFont::Onest::extraBold, kTextSize), ui::Color::white()},
       {"   " + title, UIFont::font(UIFont::Onest::medium, kTextSize), ui::Color::white()}},
      gfx::TextAlignment::left, 1.0);
}

void AnswerRow::updateSelection() {
  gradientLayer().setHidden(!isSelected);
  checkBoximageView->setImage(isSelected ? Asset::onboardingCheckboxSelectedIcon().load()
                                         : Asset::onboardingCheckboxIcon().load());
}

void AnswerRow::setupAppearance() {
  setBackgroundColor(ui::Color::clear());
  layer().setBorderColor(style().rowBorder);
  layer().setBorderWidth(style().rowBorderWidth);
  layer().setCornerRadius(kCornerRadius);
}

void AnswerRow::setupLayout() {
  addSubview(titleLabel.ptr());
  addSubview(checkBoximageView.ptr());
  // Every row is a fixed 50 points tall; the stack's fill distribution does not stretch it.
  makeConstraints([](ui::ConstraintMaker& make) { make.height().equalTo(kHeight); });
  titleLabel->makeConstraints([](ui::ConstraintMaker& make) {
    make.centerY().equalToSuperview();
    make.left().right().equalToSuperview().inset(kInset);
  });
  checkBoximageView->makeConstraints([](ui::ConstraintMaker& make) {
    make.size().equalTo(kCheckBoxSize);
    make.centerY().equalToSuperview();
    make.right().equalToSuperview().inset(kInset);
  });
}

void AnswerRow::setup() {
  setupAppearance();
  setupLayout();
  // Inserted at index 0, so the gradient is drawn behind the title and check box. updateSelection
  // then hides it and sets the empty check box, because isSelected starts false.
  layer().insertSublayer(gradientLayer.ptr(), 0);
  updateSelection();
}

void AnswerRow::layoutSubviews() {
  BubbleView::layoutSubviews();
  // Bounds are only final at layout time, so the gradient's frame is reset on each pass to follow
  // the row's size.
  gradientLayer().setFrame(bounds());
}

// ---- QuestionPage ----------------------------------------------------------------------------

void QuestionPage::makeTitle(ui::Label& label) const {
  label.setText(viewModel->content.question);
  label.setFont(UIFont::font(style().questionFont, style().questionSize));
  label.setTextColor(ui::Color::white());
  label.setTextAlignment(gfx::TextAlignment::center);
  label.setNumberOfLines(0);
}

void QuestionPage::makeStack(ui::StackView& stack) {
  stack.setAxis(ui::StackView::Axis::vertical);
  stack.setSpacing(kRowSpacing);
  stack.setDistribution(ui::StackView::Distribution::fill);
}

void QuestionPage::makeImage(ui::ImageView& view) const {
  view.setContentMode(ui::ContentMode::scaleAspectFit);
  view.setClipsToBounds(true);
  view.setImage(viewModel->content.image);
}

void QuestionPage::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // makeRow is pure virtual in QuestionPage, so the rows must be built after construction, when
  // the call reaches the subclass; viewDidLoad is that point.
  setupAnswers();
}

void QuestionPage::setupAppearance() { clearAppearance(*this); }

void QuestionPage::setupLayout() {
  view().addSubview(stackView.ptr());
  view().addSubview(titleLabel.ptr());
  view().addSubview(containerImageView.ptr());
  containerImageView->addSubview(imageView.ptr());
  // The rows' bottom sits 182 points above the page's bottom on a tall-top device and 158
  // otherwise.
  const double rowsBottom = hasTallTop(className().c_str()) ? kRowsBottomTall : kRowsBottomShort;
  stackView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(kSideInset);
    make.bottom().equalToSuperview().inset(rowsBottom);
  });
  titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(kSideInset);
    // The question's bottom is 20 points above the rows' top; its height comes from its wrapped
    // text.
    make.bottom().equalTo(stackView->topAnchor()).offset(-kTitleAboveRows);
  });
  // The picture's container runs from the first window's safe area top down to the question's top,
  // so the space shrinks as the question wraps.
  const double safeTop = firstWindowSafeAreaTop(className());
  containerImageView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(safeTop);
    make.left().right().equalToSuperview();
    make.bottom().equalTo(titleLabel->topAnchor());
  });
  // The picture keeps the model's fixed size, centred in the container. For example, 200×150 stays
  // 200×150 however large the container is, and aspect fit keeps the proportions inside that box.
  const ui::Size size = viewModel->content.imageSize;
  imageView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.center().equalToSuperview();
    make.width().equalTo(size.width);
    make.height().equalTo(size.height);
  });
}

void QuestionPage::setupAnswers() {
  const auto& answers = viewModel->content.answers;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const int index = static_cast<int>(i);
    auto row = makeRow(answers[i], index);
    // index is captured by value, so each row's tap selects its own position. isValid becomes true
    // on the first tap and nothing here sets it back.
    row->tapped = weakly(*this, [index](QuestionPage& self) {
      self.isValid = true;
      self.selectAnswer(index);
    });
    stackView->addArrangedSubview(row);
  }
}

void QuestionPage::selectAnswer(int index) {
  for (const auto& view : stackView->arrangedSubviews())
    if (auto* row = dynamic_cast<AnswerRow*>(view.get())) {
      // Each row compares its own index: a tap on index 2 selects that row and deselects 0, 1 and
      // 3. Stack views that are not AnswerRows are skipped.
      row->isSelected = row->index == index;
      row->updateSelection();
    }
}

}  // namespace sentrova
