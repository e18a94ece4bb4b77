#pragma once
// What the two continue buttons of the onboarding share: a clear pressable button around a white
// body with the translated "btn_continue" title, an arrow at the right end (hidden until a caller
// shows it) and, in the dark style, a gradient picture behind the title. The sizes, fonts and
// colours come from the subclass's look, read when the button is set up.

#include <string_view>

#include "extensions/Lazy.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "views/BubbleView.h"

namespace sentrova {

struct ContinueButtonLook {
  double cornerRadius = 0;
  double borderWidth = 0;  // white; 0: no border
  double height = 0;
  double containerCornerRadius = 0;
  double containerInset = 0;
  bool darkPicture = false;
  std::string_view titleFont;
  double titleSize = 0;
  platform::ui::Color titleColor;

  static ContinueButtonLook main();
  static ContinueButtonLook mainOnTablet();
  static ContinueButtonLook dark();
};

class ContinueButtonBody : public BubbleView {
 public:
  Lazy<platform::ui::View> containerView{[this](platform::ui::View& view) { makeContainer(view); }};
  Lazy<platform::ui::Label> titleLabel{[this](platform::ui::Label& label) { makeTitle(label); }};
  Lazy<platform::ui::ImageView> nextImageView{makeNextImage};
  Lazy<platform::ui::ImageView> darkGradientImageView{
      [this](platform::ui::ImageView& view) { makeDarkGradient(view); }};

  void setupAppearance() override;
  void setupLayout() override;

  static constexpr double kNextRight = 21, kNextWidth = 44, kNextHeight = 21;

 protected:
  // The sizes of this button's class and style on the current device.
  virtual ContinueButtonLook look() const = 0;

 private:
  void makeContainer(platform::ui::View& view) const;
  void makeTitle(platform::ui::Label& label) const;
  static void makeNextImage(platform::ui::ImageView& view);
  void makeDarkGradient(platform::ui::ImageView& view) const;
};

}  // namespace sentrova
