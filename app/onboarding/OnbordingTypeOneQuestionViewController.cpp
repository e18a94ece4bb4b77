/*
 * Supplies the blue question page's style and its private row class. The page and every row it
 * makes return the same static QuestionPageStyle, so the question and the rows always agree on
 * font, border and gradient.
 */
#include "onboarding/OnbordingTypeOneQuestionViewController.h"

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {

// The answer row of this page class.
class StackItem : public AnswerRow {
 public:
  using AnswerRow::AnswerRow;

 protected:
  const QuestionPageStyle& style() const override {
    return OnbordingTypeOneQuestionViewController::pageStyle();
  }
};

}  // namespace

const QuestionPageStyle& OnbordingTypeOneQuestionViewController::pageStyle() {
  // Built on the first call and shared by all pages and rows. Fields follow QuestionPageStyle
  // order: font, size, border colour, border width, gradient start, gradient end, opacity.
  static const QuestionPageStyle style{
      UIFont::Onest::bold, 24,  ui::Color::white(), 2, colorFromHex("#666666"),
      ui::Color::black(),  0.39};
  return style;
}

std::shared_ptr<AnswerRow> OnbordingTypeOneQuestionViewController::makeRow(const std::string& title,
                                                                           int index) const {
  return BaseView::create<StackItem>(title, index);
}

}  // namespace sentrova
