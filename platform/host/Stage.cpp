#include "platform/host/Stage.h"

#include <cstdio>
#include <sstream>

#include "platform/ui/View.h"

namespace platform::host {

struct Stage::Finger {
  bool down = false;
};

Stage::Stage(const ui::DeviceProfile& profile, double scale, std::shared_ptr<ui::View> root)
    : profile_(profile),
      root_(std::move(root)),
      renderer_(profile.screenSize, scale),
      finger_(std::make_unique<Finger>()) {
  ui::DeviceProfile::setCurrent(profile_);
  root_->setFrame(profile_.bounds());
}

Stage::~Stage() = default;

void Stage::finger(ui::TouchPhase phase, ui::Point /*point*/, double /*timestamp*/) {
  finger_->down = phase == ui::TouchPhase::began || phase == ui::TouchPhase::moved;
}

void Stage::layout() { root_->layoutIfNeeded(); }

bool Stage::draw(bool force) { return renderer_.render(root_->layer(), force); }

namespace {

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::abs(v) < 5e-7 ? 0.0 : v);
  return buf;
}

void describe(const ui::View& view, int depth, std::ostringstream& out) {
  ui::Rect f = view.convert(view.bounds(), nullptr);
  out << std::string(depth * 2, ' ') << view.className();
  if (!view.name.empty()) out << " '" << view.name << "'";
  out << " (" << number(f.x()) << ", " << number(f.y()) << ", " << number(f.width()) << ", "
      << number(f.height()) << ")";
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
