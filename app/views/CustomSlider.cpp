/*
 * Sets the slider's thumb image and narrows its track.
 */
#include "views/CustomSlider.h"

#include "assets/Asset.h"

namespace sentrova {

namespace ui = platform::ui;

CustomSlider::CustomSlider() {
  setThumbImage(Asset::sliderIcon().load(), ui::ControlState::normal);
}

CustomSlider::CustomSlider(ui::Rect frame) : Slider(frame) {
  setThumbImage(Asset::sliderIcon().load(), ui::ControlState::normal);
}

// Keeps the origin and width but replaces the height, so bounds 0,0,200,30 give a track of
// 0,0,200,6.
ui::Rect CustomSlider::trackRect(ui::Rect bounds) const {
  return {bounds.x(), bounds.y(), bounds.width(), trackHeight};
}

void CustomSlider::draw(platform::gfx::Context& context, ui::Rect rect) {
  Slider::draw(context, rect);
  setThumbImage(Asset::sliderIcon().load(), ui::ControlState::normal);
}

}  // namespace sentrova
