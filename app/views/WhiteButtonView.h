#pragma once
// A white pill button, 49 high, with a blue "Onest-Black" 24 title that shrinks to fit; presses
// like every BubbleView. Its width and position are the caller's.

#include <string>

#include "extensions/Lazy.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/BubbleView.h"

namespace sentrova {

class WhiteButtonView : public BubbleView {
 public:
  explicit WhiteButtonView(std::string text) : text(std::move(text)) {}

  Lazy<platform::ui::ImageView> backImageView{configureBackImage};
  Lazy<platform::ui::Label> titleLabel{
      [this](platform::ui::Label& label) { configureTitle(label); }};
  std::string text;

  void setupLayout() override;

 private:
  static void configureBackImage(platform::ui::ImageView& image);
  void configureTitle(platform::ui::Label& label) const;

 public:
  static constexpr double kHeight = 49, kTitleInset = 5;
};

}  // namespace sentrova
