#pragma once
// A spinning wheel of twelve spokes that shows that something is going on; hidden while stopped
// unless told otherwise.

#include <memory>

#include "platform/ui/View.h"

namespace platform::foundation {
class Timer;
}

namespace platform::ui {

class ActivityIndicatorView : public View {
 public:
  enum class Style { medium, large };
  static constexpr double kStepInterval = 1.0 / 12;

  explicit ActivityIndicatorView(Style style = Style::medium);
  ~ActivityIndicatorView() override;

  Color color = Color::rgba(0.24, 0.24, 0.26, 0.6);
  bool hidesWhenStopped = true;
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return timer_ != nullptr; }
  int phase() const { return phase_; }

  using View::intrinsicContentSize;
  Size intrinsicContentSize(double widthLimit) const override;
  void draw(gfx::Context& context, Rect rect) override;

 private:
  Style style_;
  int phase_ = 0;
  std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace platform::ui
