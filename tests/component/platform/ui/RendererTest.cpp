#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"
#include "support/DataDirTest.h"

namespace ui = platform::ui;
using platform::ui::Renderer;
using platform::gfx::Rgba;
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
