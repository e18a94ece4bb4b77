#pragma once
// A row or column of arranged views: placed one after the other along the axis with `spacing`
// between them, sized along the axis by the distribution (natural sizes, the last view taking
// what is left, or equal shares) and across it by the alignment. Hidden arranged views take no
// room. The stack's natural size is that of its content.
//
// A view's length is the constant of a fixed width or height it holds on itself (a required
// `height == 24` made on the row), else its natural size. Natural sizes are asked for the width
// the stack offers: its own width in a vertical stack; in a horizontal one, what the other
// views and the spacing leave of it (so wrapping text wraps within the row). Frame-based views
// get their frames set; constraint-based ones are placed by constraints the stack holds (their
// own size constraints win over the stack's sizes).

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class LayoutConstraint;

class StackView : public View {
 public:
  enum class Axis { horizontal, vertical };
  enum class Distribution { fill, fillEqually, equalSpacing };
  enum class Alignment { fill, leading, center, trailing };

  StackView();
  explicit StackView(std::vector<std::shared_ptr<View>> arranged);
  // From the views themselves; each must already live in a std::shared_ptr (checked).
  explicit StackView(std::initializer_list<std::reference_wrapper<View>> arranged);
  ~StackView() override;

  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
  void addArrangedSubview(std::shared_ptr<View> view);
  void addArrangedSubview(View& view);
  void removeArrangedSubview(const View* view);

  Axis axis() const { return axis_; }
  void setAxis(Axis axis);
  double spacing() const { return spacing_; }
  void setSpacing(double spacing);
  Distribution distribution() const { return distribution_; }
  void setDistribution(Distribution distribution);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment alignment);

  using View::intrinsicContentSize;
  Size intrinsicContentSize(double widthLimit) const override;
  void layoutSubviews() override;

 private:
  struct Placement;
  void changed();
  void place(View& view, Rect frame);
  void unplace(const View* view);
  std::map<const View*, std::shared_ptr<Placement>> placements_;
  std::vector<std::shared_ptr<View>> arranged_;
  Axis axis_ = Axis::horizontal;
  double spacing_ = 0;
  Distribution distribution_ = Distribution::fill;
  Alignment alignment_ = Alignment::fill;
};

}  // namespace platform::ui
