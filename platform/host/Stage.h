#pragma once
// What both hosts show: the root view of the interface on a device profile, laid out, drawn into
// a bitmap at a pixel scale and fed one finger. The hosts differ only in where time, the finger
// and the pixels come from and go to.

#include <memory>
#include <string>

#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Touch.h"

namespace platform::ui {
class View;
}

namespace platform::host {

class Stage {
 public:
  // Makes `root` the size of the profile's screen and the profile the current one.
  Stage(const ui::DeviceProfile& profile, double scale, std::shared_ptr<ui::View> root);
  ~Stage();

  ui::View& root() { return *root_; }
  const ui::DeviceProfile& profile() const { return profile_; }
  double scale() const { return renderer_.scale(); }

  // One finger at a point in window points (the touch time is the runtime's clock).
  void finger(ui::TouchPhase phase, ui::Point point);
  // A turn of the wheel at a point in window points (see ui::ScrollView::scrollWheel).
  void wheel(ui::Point point, ui::Point delta);
  // Lays out what needs it.
  void layout();
  // Draws when anything changed since the last drawing (or `force`); returns whether it drew.
  bool draw(bool force = false);
  // Both, as a turn of the run loop ends.
  bool update() {
    layout();
    return draw();
  }
  const gfx::Bitmap& bitmap() const { return renderer_.bitmap(); }
  std::uint64_t framesDrawn() const { return renderer_.framesDrawn(); }

  // The view tree, one view a line, indented by depth: class, frame in window points, the text of
  // labels, "hidden".
  std::string describeViews() const;

 private:
  ui::DeviceProfile profile_;
  std::shared_ptr<ui::View> root_;
  ui::Renderer renderer_;
  struct Finger;
  std::unique_ptr<Finger> finger_;
};

}  // namespace platform::host
