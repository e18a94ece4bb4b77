#pragma once
// The how-to-use guide: an introduction line and three numbered steps, each step a large
// accent-coloured digit 20 points left of its text, which wraps within the row. Its height is
// that of its content for the width it is given; it has no bottom edge of its own and does not
// scroll. The texts are looked up once, when the guide is built.

#include <memory>
#include <string>

#include "platform/ui/StackView.h"
#include "views/BaseView.h"

namespace sentrova {

class HowToUseGuideView : public BaseView {
 public:
  static constexpr double kDigitGap = 20;

  HowToUseGuideView() = default;

  void setupLayout() override;

  // The digit as the application's own strings give it (the digit itself when absent).
  static std::string digit(int number);

 private:
  std::shared_ptr<platform::ui::StackView> body_;
};

}  // namespace sentrova
