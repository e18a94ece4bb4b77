#pragma once
// The wide gradient button of the find row: the find icon and "btn_find_phone" centred on the
// gradient picture, 52 points high, corners rounded 17.

#include <memory>

#include "extensions/Lazy.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "views/BubbleView.h"

namespace sentrova {

class FindButtonView : public BubbleView {
 public:
  static constexpr double kHeight = 52;

  Lazy<platform::ui::ImageView> backImageView{
      [](platform::ui::ImageView& image) { configureBack(image); }};
  Lazy<platform::ui::ImageView> findImageView{
      [](platform::ui::ImageView& image) { configureIcon(image); }};
  Lazy<platform::ui::Label> titleLabel{[](platform::ui::Label& label) { configureTitle(label); }};
  Lazy<platform::ui::StackView> stackView{
      [this](platform::ui::StackView& stack) { configureStack(stack); }};

  void setupAppearance() override;
  void setupLayout() override;

 private:
  static void configureBack(platform::ui::ImageView& image);
  static void configureIcon(platform::ui::ImageView& image);
  static void configureTitle(platform::ui::Label& label);
  void configureStack(platform::ui::StackView& stack);
};

}  // namespace sentrova
