#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Renderer.h"
#include "support/DataDirTest.h"

namespace ui = platform::ui;
using platform::gfx::Rgba;
using platform::ui::Renderer;
namespace foundation = platform::foundation;

class RendererTest : public SimulatedTest {};

TEST_F(RendererTest, DrawsOnlyWhenSomethingChangedOrAnimates) {
  auto root = ui::Layer::make();
  root->setFrame({0, 0, 40, 40});
  auto dot = ui::Layer::make();
  dot->setFrame({0, 0, 10, 10});
  dot->setBackgroundColor(ui::Color::rgba(1, 0, 0));
  root->addSublayer(dot);
  Renderer renderer({40, 40}, 2);

  EXPECT_TRUE(renderer.render(*root));
  EXPECT_FALSE(renderer.render(*root));  // nothing changed: no frame
  EXPECT_EQ(renderer.framesDrawn(), 1u);
  EXPECT_EQ(renderer.bitmap().pixel(5, 5), (Rgba{255, 0, 0, 255}));

  dot->setHidden(true);
  EXPECT_TRUE(renderer.render(*root));
  EXPECT_EQ(renderer.bitmap().pixel(5, 5), (Rgba{255, 255, 255, 255}));  // the background
  dot->setHidden(false);

  // A running animation draws every frame until it ends, then drawing stops again.
  dot->setPosition({35, 5});
  dot->addAnimation(ui::LayerAnimation::basic(ui::AnimatableProperty::position, {-30, 0}, 1.0,
                                              ui::TimingFunction::linear()),
                    "move");
  EXPECT_TRUE(renderer.render(*root));
  foundation::Simulation::advance(0.5);
  EXPECT_TRUE(renderer.render(*root));
  EXPECT_EQ(renderer.bitmap().pixel(40, 10), (Rgba{255, 0, 0, 255}));  // x 15..25 points
  foundation::Simulation::advance(0.6);
  EXPECT_TRUE(renderer.render(*root));
  EXPECT_FALSE(renderer.render(*root));
  EXPECT_EQ(renderer.bitmap().pixel(70, 10), (Rgba{255, 0, 0, 255}));  // ended at x 30..40

  renderer.resize({20, 20}, 1);  // a new size draws in full
  EXPECT_TRUE(renderer.render(*root));
  EXPECT_EQ(renderer.bitmap().width(), 20);
}

// Each corner is rounded only when the layer's mask names it: the background, the clip of its
// sublayers and its shadow alike (shadow masks of the same size and radius are cached, so a
// layer of other corners must not get another's).
TEST_F(RendererTest, RoundsOnlyTheMaskedCorners) {
  using Mask = ui::CornerMask;
  struct Case {
    Mask corners;
    bool round[4];  // top left, top right, bottom left, bottom right
  };
  const Case cases[] = {
      {Mask::all, {true, true, true, true}},
      {Mask::maxXMinY | Mask::maxXMaxY, {false, true, false, true}},
      {Mask::minXMinY, {true, false, false, false}},
      {Mask::none, {false, false, false, false}},
  };
  const Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255},
      black{0, 0, 0, 255};
  Renderer renderer({190, 50}, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.corners));
    auto root = ui::Layer::make();
    root->setFrame({0, 0, 190, 50});
    // A filled layer with a shadow copied 50 points to its right, and a clipping layer holding a
    // blue sublayer that fills it.
    auto filled = ui::Layer::make();
    filled->setFrame({5, 5, 40, 40});
    filled->setBackgroundColor(ui::Color::rgba(1, 0, 0));
    filled->setShadowColor(ui::Color::black());
    filled->setShadowOpacity(1);
    filled->setShadowRadius(0);
    filled->setShadowOffset({50, 0});
    auto clipping = ui::Layer::make();
    clipping->setFrame({145, 5, 40, 40});
    clipping->setMasksToBounds(true);
    auto content = ui::Layer::make();
    content->setFrame({0, 0, 40, 40});
    content->setBackgroundColor(ui::Color::rgba(0, 0, 1));
    clipping->addSublayer(content);
    for (auto* layer : {filled.get(), clipping.get()}) {
      layer->setCornerRadius(12);
      layer->setMaskedCorners(c.corners);
    }
    root->addSublayer(filled);
    root->addSublayer(clipping);
    ASSERT_TRUE(renderer.render(*root, true));
    const auto& bitmap = renderer.bitmap();
    const int inX[4] = {1, 38, 1, 38}, inY[4] = {1, 1, 38, 38};  // a point inside each corner
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(bitmap.pixel(5 + inX[k], 5 + inY[k]), c.round[k] ? white : red);
      EXPECT_EQ(bitmap.pixel(55 + inX[k], 5 + inY[k]), c.round[k] ? white : black);
      EXPECT_EQ(bitmap.pixel(145 + inX[k], 5 + inY[k]), c.round[k] ? white : blue);
    }
    EXPECT_EQ(bitmap.pixel(25, 25), red);
    EXPECT_EQ(bitmap.pixel(75, 25), black);
    EXPECT_EQ(bitmap.pixel(165, 25), blue);
  }
}

// Siblings draw in z order, the highest on top; siblings of equal z keep their order among the
// sublayers, the later on top.
TEST_F(RendererTest, SiblingsDrawInZOrderAndEqualOnesInTheirOwn) {
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  struct Case {
    double z[3];  // of the red, green and blue sublayer, added in that order
    Rgba top;
  };
  const Case cases[] = {
      {{0, 0, 0}, blue}, {{1, 0, 0}, red},   {{0, 2, 1}, green},
      {{0, 1, 1}, blue}, {{1, 1, 0}, green}, {{-1, -1, -2}, green},
  };
  Renderer renderer({10, 10}, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z[0] << " " << c.z[1] << " " << c.z[2]);
    auto root = ui::Layer::make();
    root->setFrame({0, 0, 10, 10});
    const ui::Color colors[] = {ui::Color::rgba(1, 0, 0), ui::Color::rgba(0, 1, 0),
                                ui::Color::rgba(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
      auto sub = ui::Layer::make();
      sub->setFrame({0, 0, 10, 10});
      sub->setBackgroundColor(colors[i]);
      sub->setZPosition(c.z[i]);
      root->addSublayer(sub);
    }
    ASSERT_TRUE(renderer.render(*root, true));
    EXPECT_EQ(renderer.bitmap().pixel(5, 5), c.top);
  }
}
