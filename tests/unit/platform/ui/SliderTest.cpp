// Sliders: the value range, value changes while dragging, and the application's thin slider.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/foundation/Runtime.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchDispatcher.h"
#include "views/CustomSlider.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

struct Dragged {
  int changes = 0;
  float last = -1;
};

Dragged drag(Slider& slider, double fromX, double toX) {
  auto root = View::make({0, 0, 300, 100});
  root->addSubview(slider.shared_from_this());
  Dragged d;
  slider.removeAllTargets();
  slider.addTarget(
      [&](Control& c) {
        ++d.changes;
        d.last = static_cast<Slider&>(c).value();
      },
      ControlEvent::valueChanged);
  TouchDispatcher touches(*root);
  touches.touchDown({fromX, 35});
  for (int i = 1; i <= 5; ++i) {
    Simulation::advance(0.02);
    touches.touchMove({fromX + (toX - fromX) * i / 5, 35});
  }
  touches.touchUp({toX, 35});
  slider.removeFromSuperview();
  return d;
}

TEST(Slider, ValueStaysInRangeAndDraggingReportsChanges) {
  Simulation::reset();
  auto slider = std::make_shared<Slider>(Rect{0, 20, 228, 30});
  slider->setMinimumValue(10);
  slider->setMaximumValue(20);
  slider->setValue(25);
  EXPECT_EQ(slider->value(), 20);
  slider->setValue(10);

  // The thumb (28 wide) starts at the left; its centre travels from 14 to 214.
  Dragged continuous = drag(*slider, 14, 214);
  EXPECT_EQ(continuous.changes, 5);
  EXPECT_EQ(slider->value(), 20);
  EXPECT_EQ(continuous.last, 20);

  slider->isContinuous = false;
  Dragged once = drag(*slider, 214, 114);
  EXPECT_EQ(once.changes, 1) << "only when the finger lifts";
  EXPECT_NEAR(slider->value(), 15, 0.01);
  Simulation::reset();
}

TEST(Slider, ADragBegunOnTheThumbIsNotTakenByAnAncestorsScroll) {
  Simulation::reset();
  auto root = View::make({0, 0, 300, 300});
  auto scroll = std::make_shared<ScrollView>();
  scroll->setFrame({0, 0, 300, 300});
  scroll->setContentSize({300, 900});
  root->addSubview(scroll);
  auto slider = std::make_shared<Slider>(Rect{0, 100, 228, 30});
  scroll->addSubview(slider);
  struct Case {
    const char* name;
    double startX;  // the thumb's centre is at 14
    bool scrolls;
  };
  for (const Case& c : {Case{"on the thumb: the slider keeps it", 14, false},
                        Case{"on the track: the page scrolls", 150, true}}) {
    SCOPED_TRACE(c.name);
    slider->setValue(0);
    scroll->setContentOffset({0, 0});
    TouchDispatcher touches(*root);
    touches.touchDown({c.startX, 115});
    // Mostly upwards, a little to the right.
    for (int i = 1; i <= 6; ++i) {
      Simulation::advance(0.02);
      touches.touchMove({c.startX + 6.0 * i, 115 - 15.0 * i});
    }
    touches.touchUp({c.startX + 36, 25});
    Simulation::advance(1);
    EXPECT_EQ(scroll->contentOffset().y > 0, c.scrolls);
    if (!c.scrolls) {
      EXPECT_NEAR(slider->value(), 36.0 / 200, 0.01) << "followed the finger";
    }
  }
  Simulation::reset();
}

TEST(CustomSlider, TrackRunsAlongTheTopSixPointsAndTheThumbIsTheIcon) {
  platform::gfx::registerResourceFonts();
  sentrova::CustomSlider slider(Rect{0, 0, 200, 30});
  EXPECT_EQ(slider.trackRect(slider.bounds()), (Rect{0, 0, 200, 6}));
  // The icon is there before the first frame: a thumb set during a frame would only show at some
  // later redraw.
  EXPECT_EQ(slider.thumbImage(), platform::gfx::Image::named("slider.icon"));
  platform::gfx::Bitmap bitmap(200, 30);
  cairo_t* cr = cairo_create(bitmap.surface());
  platform::gfx::Context context(cr, 1);
  slider.draw(context, slider.bounds());
  cairo_destroy(cr);
  ASSERT_NE(slider.thumbImage(), nullptr);
  EXPECT_EQ(slider.thumbImage(), platform::gfx::Image::named("slider.icon"));
}

TEST(CustomSlider, TheThumbIconDrawsItsWhiteDiscAndBlueRing) {
  // 28 x 28: a white disc of radius 11 with a 3-point blue ring and a blue dot of radius 4.
  auto icon = platform::gfx::Image::named("slider.icon");
  platform::gfx::Bitmap bitmap(28, 28);
  cairo_t* cr = cairo_create(bitmap.surface());
  platform::gfx::Context context(cr, 1);
  icon->draw(context, {0, 0, 28, 28});
  cairo_destroy(cr);
  cairo_surface_flush(bitmap.surface());
  const auto* data = cairo_image_surface_get_data(bitmap.surface());
  const int stride = cairo_image_surface_get_stride(bitmap.surface());
  // Each channel of the pixel at (x, y), within anti-aliasing's rounding of `argb`.
  auto near = [&](int x, int y, uint32_t argb) {
    uint32_t p;
    std::memcpy(&p, data + y * stride + x * 4, 4);
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((p >> shift) & 0xFF) - int((argb >> shift) & 0xFF)) > 3) return false;
    return true;
  };
  EXPECT_TRUE(near(14, 14, 0xFF277DFF));  // the dot
  EXPECT_TRUE(near(21, 14, 0xFFFFFFFF));  // the white disc between dot and ring
  EXPECT_TRUE(near(14, 2, 0xFF277DFF));   // the ring
}

}  // namespace
