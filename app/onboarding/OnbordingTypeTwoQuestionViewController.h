#pragma once
// The question page of the dark flows: the question in "Onest-Black" 30, rows with a grey
// 1-point border; the chosen row shows a violet-to-blue gradient at 0.22.

#include "onboarding/QuestionPage.h"

namespace sentrova {

class OnbordingTypeTwoQuestionViewController : public QuestionPage {
 public:
  using QuestionPage::QuestionPage;

  static const QuestionPageStyle& pageStyle();

 protected:
  const QuestionPageStyle& style() const override { return pageStyle(); }
  std::shared_ptr<AnswerRow> makeRow(const std::string& title, int index) const override;
};

}  // namespace sentrova
