/*
 * Holds a float value between a minimum and a maximum and draws it as a rounded track with a
 * thumb, using a per-state image or a drawn circle. Touches go through follow, which maps the
 * finger's x onto the thumb's travel and updates the value. Value events go out on each change
 * when continuous, otherwise once when the touch ends. While the thumb is held, pans belonging to
 * other views are refused.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

Slider::Slider() : Slider(Rect{0, 0, 200, 31}) {}

Slider::Slider(Rect frame) : Control(frame) {}

void Slider::setValue(float value, bool animated) {
  (void)animated;
  // The upper bound is max(min, max), so std::clamp never receives a high below its low. An
  // unchanged value skips the redraw.
  value = std::clamp(value, minimum_, std::max(minimum_, maximum_));
  if (value == value_) return;
  value_ = value;
  setNeedsDisplay();
}

// The other bound is pulled along to keep min ≤ max. With min 0 and max 1, setting the maximum to
// -1 also sets the minimum to -1, and the value clamps to -1.
void Slider::setMinimumValue(float value) {
  minimum_ = value;
  if (maximum_ < minimum_) maximum_ = minimum_;
  setValue(value_);
}

void Slider::setMaximumValue(float value) {
  maximum_ = value;
  if (minimum_ > maximum_) minimum_ = maximum_;
  setValue(value_);
}

void Slider::setThumbImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
  auto it = thumbs_.find(state);
  // The call returns early when that image is already set, or when clearing a state that has none.
  // A null image removes the entry, so that state falls back to normal.
  if (it != thumbs_.end() ? it->second == image : !image) return;
  if (image)
    thumbs_[state] = std::move(image);
  else
    thumbs_.erase(state);
  setNeedsDisplay();
}

std::shared_ptr<const gfx::Image> Slider::thumbImage(ControlState state) const {
  auto it = thumbs_.find(state);
  if (it == thumbs_.end()) it = thumbs_.find(ControlState::normal);
  return it == thumbs_.end() ? nullptr : it->second;
}

Rect Slider::trackRect(Rect bounds) const {
  return {bounds.x(), bounds.midY() - 2, bounds.width(), 4};
}

// With a 200-point track and a 30-point thumb, the travel is 170. A value of 0.5 in [0, 1] puts
// the thumb's left edge 85 points along. An empty range pins it at the start.
Rect Slider::thumbRect(Rect bounds, Rect track, float value) const {
  auto image = thumbImage(isHighlighted() ? ControlState::highlighted : ControlState::normal);
  Size size = image ? image->size() : Size{kThumbSize, kThumbSize};
  double range = maximum_ - minimum_;
  double fraction = range > 0 ? (value - minimum_) / range : 0;
  double travel = std::max(0.0, track.width() - size.width);
  double x = track.x() + fraction * travel;
  (void)bounds;
  return {x, track.midY() - size.height / 2, size.width, size.height};
}

Size Slider::intrinsicContentSize(double) const { return {noIntrinsicMetric, 31}; }

void Slider::draw(gfx::Context& context, Rect) {
  Rect b = bounds();
  Rect track = trackRect(b);
  Rect thumb = thumbRect(b, track, value_);
  double radius = track.height() / 2;
  context.fillRoundedRect(track, radius, maximumTrackTintColor);
  // The minimum tint covers the track up to the thumb's centre.
  Rect filled{track.x(), track.y(), std::max(0.0, thumb.midX() - track.x()), track.height()};
  context.fillRoundedRect(filled, radius, minimumTrackTintColor);
  if (auto image = thumbImage(isHighlighted() ? ControlState::highlighted : ControlState::normal)) {
    image->draw(context, thumb);
    return;
  }
  context.fillRoundedRect(thumb.offsetBy(0, 1), thumb.width() / 2, Color::black().withAlpha(0.12));
  context.fillRoundedRect(thumb, thumb.width() / 2, Color::white());
}

void Slider::follow(Point point) {
  Rect b = bounds();
  Rect track = trackRect(b);
  Rect thumb = thumbRect(b, track, value_);
  // The floor of 1 avoids dividing by zero when the thumb fills the track.
  double travel = std::max(1.0, track.width() - thumb.width());
  // The thumb's centre goes where the finger is, less where on the thumb it was taken.
  double centre = point.x - grabOffset_;
  double fraction = std::clamp((centre - track.x() - thumb.width() / 2) / travel, 0.0, 1.0);
  float value = minimum_ + static_cast<float>(fraction) * (maximum_ - minimum_);
  if (value == value_) return;
  setValue(value);
  changedWhileTracking_ = true;
  if (isContinuous) sendActions(ControlEvent::valueChanged);
}

void Slider::touchesBegan(const TouchList& touches, const Event* event) {
  Control::touchesBegan(touches, event);
  Point p = touches.front()->location(this);
  Rect b = bounds();
  Rect track = trackRect(b);
  Rect thumb = thumbRect(b, track, value_);
  changedWhileTracking_ = false;
  // Grabbing the thumb keeps the finger where it took it; a touch on the track jumps there.
  onThumb_ = thumb.inset({-10, -10, -10, -10}).contains(p);
  if (onThumb_) {
    grabOffset_ = p.x - thumb.midX();
  } else {
    grabOffset_ = 0;
    follow(p);
  }
  setNeedsDisplay();
}

void Slider::touchesMoved(const TouchList& touches, const Event* event) {
  Control::touchesMoved(touches, event);
  follow(touches.front()->location(this));
}

void Slider::touchesEnded(const TouchList& touches, const Event* event) {
  // The final position is followed first, so a non-continuous event carries the value the finger
  // ended on.
  follow(touches.front()->location(this));
  if (!isContinuous && changedWhileTracking_) sendActions(ControlEvent::valueChanged);
  changedWhileTracking_ = false;
  onThumb_ = false;
  Control::touchesEnded(touches, event);
  setNeedsDisplay();
}

void Slider::touchesCancelled(const TouchList& touches, const Event* event) {
  // A cancelled touch does not follow the finger again. It still reports a change already made.
  if (!isContinuous && changedWhileTracking_) sendActions(ControlEvent::valueChanged);
  changedWhileTracking_ = false;
  onThumb_ = false;
  Control::touchesCancelled(touches, event);
  setNeedsDisplay();
}

bool Slider::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  // While the thumb is held, a pan on another view, such as an enclosing scroll view, may not
  // begin, so the drag stays with the slider.
  if (onThumb_ && recognizer.view() != this &&
      dynamic_cast<PanGestureRecognizer*>(&recognizer) != nullptr)
    return false;
  return Control::gestureRecognizerShouldBegin(recognizer);
}

}  // namespace platform::ui
