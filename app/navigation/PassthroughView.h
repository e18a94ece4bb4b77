#pragma once
// A plain view that, when asked, lets taps on its empty area fall through to chosen views behind
// it. A presentation's dimmed chrome and the layer behind it are both `PassthroughView`s.

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace sentrova {

class PassthroughView : public platform::ui::View {
 public:
  PassthroughView() = default;
  explicit PassthroughView(platform::ui::Rect frame) : View(frame) {}

  bool shouldPassthrough = true;
  // Held weakly: they belong to the screen behind.
  std::vector<std::weak_ptr<platform::ui::View>> passthroughViews;

  // A tap on this view itself goes to the first pass-through view that takes it, or to nothing
  // (on to whatever lies behind); taps on subviews reach them.
  platform::ui::View* hitTest(platform::ui::Point point, const platform::ui::Event* event) override;
};

}  // namespace sentrova
