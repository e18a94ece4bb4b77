/*
 * Supplies the dark question page's style and its own private row class. The page and its rows
 * read one shared static style, so row borders and the chosen-row gradient match the question's
 * look.
 */
#include "onboarding/OnbordingTypeTwoQuestionViewController.h"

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
    return OnbordingTypeTwoQuestionViewController::pageStyle();
  }
};

}  // namespace

const QuestionPageStyle& OnbordingTypeTwoQuestionViewController::pageStyle() {
  // Created once on first use. The values map in order to font, size 30, border colour, border
  // width 1, gradient start and end, and opacity 0.22.
  static const QuestionPageStyle style{
      UIFont::Onest::black,    30,  colorFromHex("777777"), 1, colorFromHex("#BE6CE4"),
      colorFromHex("#5099FD"), 0.22};
  return style;
}

std::shared_ptr<AnswerRow> OnbordingTypeTwoQuestionViewController::makeRow(const std::string& title,
                                                                           int index) const {
  return BaseView::create<StackItem>(title, index);
}

}  // namespace sentrova
