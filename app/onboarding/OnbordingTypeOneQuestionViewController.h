#pragma once
// The question page of the blue flows: the question in "Onest-Bold" 24, rows with a white
// 2-point border; the chosen row shows a grey-to-black gradient at 0.39.

#include "onboarding/QuestionPage.h"

namespace sentrova {

class OnbordingTypeOneQuestionViewController : public QuestionPage {
 public:
  using QuestionPage::QuestionPage;

  static const QuestionPageStyle& pageStyle();

 protected:
  const QuestionPageStyle& style() const override { return pageStyle(); }
  std::shared_ptr<AnswerRow> makeRow(const std::string& title, int index) const override;
};

}  // namespace sentrova
