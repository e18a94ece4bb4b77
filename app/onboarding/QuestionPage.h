#pragma once
// What the two question pages share: a picture at the top, the question, and four answer rows
// lettered A to D. A tap on a row chooses it (only that one shows the gradient and the filled
// check box) and makes the page valid for good; nothing is stored or sent. The blue and the dark
// page differ only in their style; each page class has its own row class, private to its file,
// built on `AnswerRow`.

#include <memory>
#include <string>
#include <string_view>

#include "extensions/Lazy.h"
#include "onboarding/OnbordingTypeAnyQuestionViewModel.h"
#include "onboarding/Validatable.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Color.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "views/BaseViewController.h"
#include "views/BubbleView.h"

namespace sentrova {

struct QuestionPageStyle {
  std::string_view questionFont;
  double questionSize = 0;
  platform::ui::Color rowBorder;
  double rowBorderWidth = 0;
  platform::ui::Color selectedFrom, selectedTo;  // the chosen row's gradient, left to right
  double selectedOpacity = 0;
};

// One answer: "A:" and the answer on one line (cut at the tail), a check box at the right end.
class AnswerRow : public BubbleView {
 public:
  static constexpr double kHeight = 50, kCornerRadius = 10, kInset = 20, kCheckBoxSize = 26;
  static constexpr double kTextSize = 18;

  AnswerRow(std::string title, int index) : title(std::move(title)), index(index) {}

  Lazy<platform::ui::Label> titleLabel{[this](platform::ui::Label& label) { makeTitle(label); }};
  Lazy<platform::ui::GradientLayer> gradientLayer{[this] { return makeGradient(); }};
  Lazy<platform::ui::ImageView> checkBoximageView{makeCheckBox};
  const std::string title;
  const int index;
  bool isSelected = false;

  // Shows the state: the gradient only when selected, the check box filled or empty.
  virtual void updateSelection();
  // The letter in "Onest-ExtraBold" and three blanks and the answer in "Onest-Medium", white.
  virtual platform::gfx::AttributedString attributedTitle() const;

  void setupAppearance() override;
  void setupLayout() override;
  void setup() override;
  void layoutSubviews() override;

 protected:
  virtual const QuestionPageStyle& style() const = 0;

 private:
  void makeTitle(platform::ui::Label& label) const;
  static void makeCheckBox(platform::ui::ImageView& view);
  std::shared_ptr<platform::ui::GradientLayer> makeGradient() const;
};

class QuestionPage : public BaseViewController<OnbordingTypeAnyQuestionViewModel>,
                     public Validatable {
 public:
  static constexpr double kSideInset = 20, kRowSpacing = 12, kTitleAboveRows = 20;
  // The rows' bottom above the page's bottom, with and without a notch.
  static constexpr double kRowsBottomTall = 182, kRowsBottomShort = 158;

  using BaseViewController::BaseViewController;

  Lazy<platform::ui::Label> titleLabel{[this](platform::ui::Label& label) { makeTitle(label); }};
  Lazy<platform::ui::StackView> stackView{makeStack};
  Lazy<platform::ui::View> containerImageView;
  Lazy<platform::ui::ImageView> imageView{
      [this](platform::ui::ImageView& view) { makeImage(view); }};

  // Makes a row per answer; a tap makes the page valid and chooses the row.
  virtual void setupAnswers();
  // The row with `index` becomes the chosen one, every other row not.
  virtual void selectAnswer(int index);

  void viewDidLoad() override;
  void setupAppearance() override;
  void setupLayout() override;

 protected:
  virtual const QuestionPageStyle& style() const = 0;
  virtual std::shared_ptr<AnswerRow> makeRow(const std::string& title, int index) const = 0;

 private:
  void makeTitle(platform::ui::Label& label) const;
  static void makeStack(platform::ui::StackView& stack);
  void makeImage(platform::ui::ImageView& view) const;
};

}  // namespace sentrova
