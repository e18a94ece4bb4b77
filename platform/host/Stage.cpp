/*
 * Holds the root view, a renderer sized to the profile's screen at the given scale, and a touch
 * dispatcher on the root, and passes finger phases, wheel turns, layout and drawing on to them.
 * The constructor makes the profile current and sizes the root to its bounds before any touch or
 * drawing. describeViews walks the tree depth first, one line per view.
 */
#include "platform/host/Stage.h"

#include <cstdio>
#include <sstream>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

namespace platform::host {

// Kept behind a pointer so the header needs no TouchDispatcher; it is built after root_, as the
// members are declared, because it takes a reference to the root.
struct Stage::Finger {
  explicit Finger(ui::View& root) : touches(root) {}
  ui::TouchDispatcher touches;
};

Stage::Stage(const ui::DeviceProfile& profile, double scale, std::shared_ptr<ui::View> root)
    : profile_(profile),
      root_(std::move(root)),
      renderer_(profile.screenSize, scale),
      finger_(std::make_unique<Finger>(*root_)) {
  ui::DeviceProfile::setCurrent(profile_);
  root_->setFrame(profile_.bounds());
}

Stage::~Stage() = default;

void Stage::finger(ui::TouchPhase phase, ui::Point point) {
  switch (phase) {
    case ui::TouchPhase::began:
      return finger_->touches.touchDown(point);
    case ui::TouchPhase::moved:
    // A stationary finger is handled the same as a move to the given point.
    case ui::TouchPhase::stationary:
      return finger_->touches.touchMove(point);
    case ui::TouchPhase::ended:
      return finger_->touches.touchUp(point);
    case ui::TouchPhase::cancelled:
      return finger_->touches.cancelTouch();
  }
}

void Stage::wheel(ui::Point point, ui::Point delta) {
  ui::ScrollView::scrollWheel(*root_, point, delta);
}

void Stage::layout() { root_->layoutIfNeeded(); }

bool Stage::draw(bool force) { return renderer_.render(root_->layer(), force); }

namespace {

std::string number(double v) {
  char buf[32];
  // Values smaller than 5e-7 in size print as 0, so a rounding leftover such as -1e-9 shows as 0
  // rather than -1e-09; %g keeps up to six significant digits.
  std::snprintf(buf, sizeof buf, "%g", std::abs(v) < 5e-7 ? 0.0 : v);
  return buf;
}

void describe(const ui::View& view, int depth, std::ostringstream& out) {
  // Converting to nullptr gives the frame in window points, so every line shows an absolute
  // position, not one relative to the superview.
  ui::Rect f = view.convert(view.bounds(), nullptr);
  out << std::string(depth * 2, ' ') << view.className();
  if (!view.name.empty()) out << " '" << view.name << "'";
  out << " (" << number(f.x()) << ", " << number(f.y()) << ", " << number(f.width()) << ", "
      << number(f.height()) << ")";
  if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
    // Attributed text, when set, is the text printed; newlines are written as \n so each view
    // stays on one line.
    const std::string& text =
        label->attributedText() ? label->attributedText()->string() : label->text();
    std::string shown;
    for (char c : text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    out << " \"" << shown << "\"";
  }
  if (view.isHidden()) out << " hidden";
  out << "\n";
  for (const auto& sub : view.subviews()) describe(*sub, depth + 1, out);
}

}  // namespace

std::string Stage::describeViews() const {
  std::ostringstream out;
  describe(*root_, 0, out);
  return out.str();
}

}  // namespace platform::host
