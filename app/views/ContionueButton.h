#pragma once
// The onboarding's continue button, the same size on every device: `main` is a white body inside
// a white 2-point frame with a blue title; `dark` is a borderless body with a gradient picture
// and a black title. Taps are reported through `tapped`.
//
//   auto button = BaseView::create<ContionueButton>(ContionueButton::Style::main);

#include "views/ContinueButtonBody.h"

namespace sentrova {

class ContionueButton : public ContinueButtonBody {
 public:
  enum class Style { main, dark };

  explicit ContionueButton(Style style) : style(style) {}

  const Style style;

 protected:
  ContinueButtonLook look() const override {
    return style == Style::main ? ContinueButtonLook::main() : ContinueButtonLook::dark();
  }
};

}  // namespace sentrova
