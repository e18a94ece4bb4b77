/*
 * Lays out a stack's arranged views. measure and measureAll find each shown view's natural length
 * along and across the axis. intrinsicContentSize sums those lengths into the stack's own size,
 * and layoutSubviews turns them into frames by distribution and alignment. place then applies each
 * frame, either directly or through four constraints per view kept in placements_ and dropped by
 * unplace. Every setter ends in changed, so the next layout pass sees the new settings.
 */
#include "platform/ui/StackView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/ui/LayoutConstraint.h"

namespace platform::ui {

namespace {
// Offered as the width when no limit applies; measureAll skips its shrinking pass for a non-finite
// width.
constexpr double kUnlimited = std::numeric_limits<double>::infinity();

// A view's length along and across the axis (0 where it has none).
struct Natural {
  double along = 0, across = 0;
};

// The constant of a required `width == c` or `height == c` the view holds on itself.
std::optional<double> fixedLength(const View& view, LayoutAttribute attribute) {
  for (const auto& c : view.constraints())
    if (c->firstItem() == &view && !c->secondItem() && c->firstAttribute() == attribute &&
        c->relation() == LayoutRelation::equal && c->isRequired())
      return c->constant();
  return std::nullopt;
}

// A fixed width also replaces the offered width when asking for the intrinsic size, so content is
// measured at the width it will get. Negative intrinsic lengths count as 0.
Natural measure(const View& view, StackView::Axis axis, double offeredWidth) {
  auto fixedWidth = fixedLength(view, LayoutAttribute::width);
  auto fixedHeight = fixedLength(view, LayoutAttribute::height);
  Size s = view.intrinsicContentSize(fixedWidth ? *fixedWidth : offeredWidth);
  double w = fixedWidth ? *fixedWidth : std::max(0.0, s.width);
  double h = fixedHeight ? *fixedHeight : std::max(0.0, s.height);
  return axis == StackView::Axis::horizontal ? Natural{w, h} : Natural{h, w};
}

// The lengths of the shown views in a stack `width` wide (infinity: unknown). A vertical stack
// offers each view its width; a horizontal one offers each what the others and the gaps leave.
std::vector<Natural> measureAll(const std::vector<const View*>& shown, StackView::Axis axis,
                                double spacing, double width) {
  // In a horizontal stack each view is first measured unlimited. Any view longer than what the
  // gaps and the others' first lengths leave is measured again at that room. For example, width
  // 300, spacing 10 and lengths 100, 50, 200 leave the last view 300 - 20 - 150 = 130. The total
  // is not updated between views.
  std::vector<Natural> sizes;
  bool horizontal = axis == StackView::Axis::horizontal;
  for (const View* v : shown) sizes.push_back(measure(*v, axis, horizontal ? kUnlimited : width));
  if (!horizontal || !std::isfinite(width)) return sizes;
  double total = 0;
  for (const Natural& n : sizes) total += n.along;
  double gaps = shown.size() > 1 ? spacing * static_cast<double>(shown.size() - 1) : 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    double left = std::max(0.0, width - gaps - (total - sizes[i].along));
    if (sizes[i].along > left) sizes[i] = measure(*shown[i], axis, left);
  }
  return sizes;
}
}  // namespace

// Constraints that place a constraint-based arranged view; the sizes give way to the view's own.
struct StackView::Placement {
  // Kept in placements_ by view, so a constraint-based arranged view has at most one set of these;
  // unplace deactivates all four together.
  std::shared_ptr<LayoutConstraint> left, top, width, height;
};

StackView::StackView() = default;
StackView::~StackView() = default;

StackView::StackView(std::vector<std::shared_ptr<View>> arranged) {
  for (auto& view : arranged) addArrangedSubview(std::move(view));
}

StackView::StackView(std::initializer_list<std::reference_wrapper<View>> arranged) {
  for (View& view : arranged) addArrangedSubview(view);
}

void StackView::addArrangedSubview(View& view) {
  addArrangedSubview(detail::owning(view, "addArrangedSubview"));
}

void StackView::addArrangedSubview(std::shared_ptr<View> view) {
  if (!view) return;
  // Removing first makes a repeated add move the view to the end instead of listing it twice.
  removeArrangedSubview(view.get());
  arranged_.push_back(view);
  addSubview(view);
  // Tied to the stack at once, so the solver never finds it unplaced; laid out with the stack.
  if (!view->translatesAutoresizingMaskIntoConstraints()) place(*view, {});
  changed();
}

void StackView::removeArrangedSubview(const View* view) {
  auto it = std::find_if(arranged_.begin(), arranged_.end(),
                         [&](const auto& v) { return v.get() == view; });
  if (it == arranged_.end()) return;
  arranged_.erase(it);
  unplace(view);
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

// A change of any property can change the stack's own size, so both its natural size and its
// layout are marked stale.
void StackView::changed() {
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

Size StackView::intrinsicContentSize(double widthLimit) const {
  std::vector<const View*> shown;
  for (const auto& view : arranged_)
    if (!view->isHidden()) shown.push_back(view.get());
  double along = 0, across = 0, largest = 0;
  for (const Natural& n : measureAll(shown, axis_, spacing_, widthLimit)) {
    along += n.along;
    largest = std::max(largest, n.along);
    across = std::max(across, n.across);
  }
  auto count = static_cast<double>(shown.size());
  // With equal shares the content is the largest view times the count: naturals 40 and 60 with
  // spacing 8 give 60 × 2 + 8 = 128.
  if (distribution_ == Distribution::fillEqually) along = largest * count;
  if (count > 1) along += spacing_ * (count - 1);
  return axis_ == Axis::horizontal ? Size{along, across} : Size{across, along};
}

void StackView::layoutSubviews() {
  View::layoutSubviews();
  std::vector<const View*> shown;
  for (const auto& view : arranged_)
    if (!view->isHidden()) shown.push_back(view.get());
  // With no shown views nothing changes; the distribution code below reads sizes.back() and
  // divides by count.
  if (shown.empty()) return;
  Rect b = bounds();
  bool horizontal = axis_ == Axis::horizontal;
  double length = horizontal ? b.width() : b.height();
  double thickness = horizontal ? b.height() : b.width();
  auto count = static_cast<double>(shown.size());

  std::vector<Natural> naturals = measureAll(shown, axis_, spacing_, b.width());
  std::vector<double> sizes;
  for (const Natural& n : naturals) sizes.push_back(n.along);
  double gap = spacing_;
  double used = 0;
  for (double s : sizes) used += s;
  switch (distribution_) {
    case Distribution::fillEqually: {
      // Equal shares of what the gaps leave: length 300, spacing 10 and three views give (300 -
      // 20) / 3 ≈ 93.3 each, never below 0.
      double share = std::max(0.0, (length - spacing_ * (count - 1)) / count);
      std::fill(sizes.begin(), sizes.end(), share);
      break;
    }
    // For example, naturals 100 and 50 in a length of 200 with spacing 10 leave the last view 50 +
    // 200 - 150 - 10 = 90. The result is clamped at 0 when the others already overflow.
    case Distribution::fill:
      // What is left (or missing) goes to the last view.
      sizes.back() = std::max(0.0, sizes.back() + length - used - spacing_ * (count - 1));
      break;
    case Distribution::equalSpacing:
      // Extra room is spread evenly between the views, but the gap never drops below spacing_.
      if (count > 1) gap = std::max(spacing_, (length - used) / (count - 1));
      break;
  }

  double position = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // With fill each view takes the full thickness; otherwise it takes its natural cross length,
    // capped at the thickness. Leading keeps offset 0.
    double across =
        alignment_ == Alignment::fill ? thickness : std::min(thickness, naturals[i].across);
    double offset = 0;
    if (alignment_ == Alignment::center) offset = (thickness - across) / 2;
    if (alignment_ == Alignment::trailing) offset = thickness - across;
    Rect frame = horizontal ? Rect{position, offset, sizes[i], across}
                            : Rect{offset, position, across, sizes[i]};
    place(const_cast<View&>(*shown[i]), frame);
    position += sizes[i] + gap;
  }
}

void StackView::place(View& view, Rect frame) {
  // A frame-based view drops any constraints the stack made for it earlier and just gets the
  // frame.
  if (view.translatesAutoresizingMaskIntoConstraints()) {
    unplace(&view);
    view.setFrame(frame);
    return;
  }
  auto& placement = placements_[&view];
  // The first placement creates and activates the four constraints with the frame's values. Later
  // placements only change their constants, so the solver keeps the same constraints across
  // layouts.
  if (!placement) {
    auto tie = [&](LayoutAttribute attribute, double constant, float priority) {
      // Edges follow the stack's; sizes are plain numbers.
      View* second = isDimension(attribute) ? nullptr : this;
      auto c = LayoutConstraint::make(&view, attribute, LayoutRelation::equal, second, attribute, 1,
                                      constant);
      c->setPriority(priority);
      return c->activate();
    };
    // Just below required, so that a fixed size of the view's own holds without a conflict.
    constexpr float kSize = LayoutPriority::required - 1;
    placement = std::make_shared<Placement>(
        Placement{tie(LayoutAttribute::left, frame.x(), LayoutPriority::required),
                  tie(LayoutAttribute::top, frame.y(), LayoutPriority::required),
                  tie(LayoutAttribute::width, frame.width(), kSize),
                  tie(LayoutAttribute::height, frame.height(), kSize)});
    return;
  }
  placement->left->setConstant(frame.x());
  placement->top->setConstant(frame.y());
  placement->width->setConstant(frame.width());
  placement->height->setConstant(frame.height());
}

void StackView::unplace(const View* view) {
  auto it = placements_.find(view);
  if (it == placements_.end()) return;
  LayoutConstraint::deactivate(
      {it->second->left, it->second->top, it->second->width, it->second->height});
  placements_.erase(it);
}

}  // namespace platform::ui
