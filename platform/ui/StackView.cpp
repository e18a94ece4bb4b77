#include "platform/ui/StackView.h"

#include <algorithm>
#include <limits>

namespace platform::ui {

namespace {
// A view's natural length along and across the axis (0 where it has none).
struct Natural {
  double along = 0, across = 0;
};
Natural natural(const View& view, StackView::Axis axis) {
  Size s = view.intrinsicContentSize(std::numeric_limits<double>::infinity());
  double w = s.width < 0 ? 0 : s.width;
  double h = s.height < 0 ? 0 : s.height;
  return axis == StackView::Axis::horizontal ? Natural{w, h} : Natural{h, w};
}
}  // namespace

StackView::StackView(std::vector<std::shared_ptr<View>> arranged) {
  for (auto& view : arranged) addArrangedSubview(std::move(view));
}

void StackView::addArrangedSubview(std::shared_ptr<View> view) {
  if (!view) return;
  removeArrangedSubview(view.get());
  arranged_.push_back(view);
  addSubview(view);
  changed();
}

void StackView::removeArrangedSubview(const View* view) {
  auto it = std::find_if(arranged_.begin(), arranged_.end(),
                         [&](const auto& v) { return v.get() == view; });
  if (it == arranged_.end()) return;
  arranged_.erase(it);
  changed();
}

void StackView::setAxis(Axis axis) {
  axis_ = axis;
  changed();
}
void StackView::setSpacing(double spacing) {
  spacing_ = spacing;
  changed();
}
void StackView::setDistribution(Distribution distribution) {
  distribution_ = distribution;
  changed();
}
void StackView::setAlignment(Alignment alignment) {
  alignment_ = alignment;
  changed();
}

void StackView::changed() {
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

Size StackView::intrinsicContentSize(double) const {
  double along = 0, across = 0, largest = 0;
  int shown = 0;
  for (const auto& view : arranged_) {
    if (view->isHidden()) continue;
    Natural n = natural(*view, axis_);
    along += n.along;
    largest = std::max(largest, n.along);
    across = std::max(across, n.across);
    ++shown;
  }
  if (distribution_ == Distribution::fillEqually) along = largest * shown;
  if (shown > 1) along += spacing_ * (shown - 1);
  return axis_ == Axis::horizontal ? Size{along, across} : Size{across, along};
}

void StackView::layoutSubviews() {
  View::layoutSubviews();
  std::vector<View*> shown;
  for (const auto& view : arranged_)
    if (!view->isHidden()) shown.push_back(view.get());
  if (shown.empty()) return;
  Rect b = bounds();
  bool horizontal = axis_ == Axis::horizontal;
  double length = horizontal ? b.width() : b.height();
  double thickness = horizontal ? b.height() : b.width();
  auto count = static_cast<double>(shown.size());

  std::vector<double> sizes;
  for (View* v : shown) sizes.push_back(natural(*v, axis_).along);
  double gap = spacing_;
  double used = 0;
  for (double s : sizes) used += s;
  switch (distribution_) {
    case Distribution::fillEqually: {
      double share = std::max(0.0, (length - spacing_ * (count - 1)) / count);
      std::fill(sizes.begin(), sizes.end(), share);
      break;
    }
    case Distribution::fill:
      // What is left (or missing) goes to the last view.
      sizes.back() = std::max(0.0, sizes.back() + length - used - spacing_ * (count - 1));
      break;
    case Distribution::equalSpacing:
      if (count > 1) gap = std::max(spacing_, (length - used) / (count - 1));
      break;
  }

  double position = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    double across = alignment_ == Alignment::fill
                        ? thickness
                        : std::min(thickness, natural(*shown[i], axis_).across);
    double offset = 0;
    if (alignment_ == Alignment::center) offset = (thickness - across) / 2;
    if (alignment_ == Alignment::trailing) offset = thickness - across;
    Rect frame = horizontal ? Rect{position, offset, sizes[i], across}
                            : Rect{offset, position, across, sizes[i]};
    shown[i]->setFrame(frame);
    position += sizes[i] + gap;
  }
}

}  // namespace platform::ui
