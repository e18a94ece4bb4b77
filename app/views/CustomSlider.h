#pragma once
// The application's slider: a thin track along the top 6 points of its bounds and the "slider.icon"
// thumb, set when it is made (so its first frame shows it) and again on every draw.

#include "platform/ui/Slider.h"

namespace sentrova {

class CustomSlider : public platform::ui::Slider {
 public:
  CustomSlider();
  explicit CustomSlider(platform::ui::Rect frame);

  double trackHeight = 6;

  platform::ui::Rect trackRect(platform::ui::Rect bounds) const override;
  void draw(platform::gfx::Context& context, platform::ui::Rect rect) override;
};

}  // namespace sentrova
