#pragma once
// A row or column of arranged views: placed one after the other along the axis with `spacing`
// between them, sized along the axis by the distribution (natural sizes, the last view taking
// what is left, or equal shares) and across it by the alignment. Hidden arranged views take no
// room. The stack's natural size is that of its content.

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class StackView : public View {
 public:
  enum class Axis { horizontal, vertical };
  enum class Distribution { fill, fillEqually, equalSpacing };
  enum class Alignment { fill, leading, center, trailing };

  StackView() = default;
  explicit StackView(std::vector<std::shared_ptr<View>> arranged);
  std::string className() const override { return "StackView"; }

  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
  void addArrangedSubview(std::shared_ptr<View> view);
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
  void changed();
  std::vector<std::shared_ptr<View>> arranged_;
  Axis axis_ = Axis::horizontal;
  double spacing_ = 0;
  Distribution distribution_ = Distribution::fill;
  Alignment alignment_ = Alignment::fill;
};

}  // namespace platform::ui
