#pragma once
// The continue button of the video introduction: a ContionueButton that is larger on a tablet
// in its `main` style (100 high, 4-point frame, title 69); on a phone, and in the `dark` style on
// any device, it matches ContionueButton.

#include "platform/ui/DeviceProfile.h"
#include "views/ContinueButtonBody.h"

namespace sentrova {

class ContionueButtonNew : public ContinueButtonBody {
 public:
  enum class Style { main, dark };

  explicit ContionueButtonNew(Style style) : style(style) {}

  const Style style;

 protected:
  ContinueButtonLook look() const override {
    if (style == Style::dark) return ContinueButtonLook::dark();
    return platform::ui::DeviceProfile::current().idiom == platform::ui::InterfaceIdiom::pad
               ? ContinueButtonLook::mainOnTablet()
               : ContinueButtonLook::main();
  }
};

}  // namespace sentrova
