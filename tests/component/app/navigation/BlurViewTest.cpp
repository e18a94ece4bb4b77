// The blur view: an untinted blur of radius 20, tinted afterwards without a rebuild, then at
// radius 5 rebuilt with the tint kept; and its pictures.

#include <gtest/gtest.h>

#include "navigation/CustomBlurEffectView.h"
#include "platform/gfx/Resources.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "support/Golden.h"

using namespace sentrova;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

// Coloured stripes and a caption, half of it under the blur view.
std::shared_ptr<ui::View> scene(const std::shared_ptr<CustomBlurEffectView>& blur) {
  // A 300 x 200 white root; the blur view added below covers its right half, x 150 to 300.
  auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 200});
  root->setBackgroundColor(ui::Color::white());
  for (int i = 0; i < 6; ++i) {
    auto stripe = std::make_shared<ui::View>(ui::Rect{i * 50.0, 0, 25, 200});
    // Six stripes 25 wide every 50 points, blue when i is even (r 0, b 1) and red when odd (r 1, b
    // 0), all with green 0.4, giving sharp edges for the blur to smear.
    stripe->setBackgroundColor(ui::Color::rgba(i % 2, 0.4, 1 - i % 2));
    root->addSubview(stripe);
  }
  auto caption = std::make_shared<ui::Label>();
  caption->setText("Sentrova");
  caption->setFont(gfx::Font::named("Onest-Bold", 40));
  caption->setFrame({20, 70, 260, 60});
  root->addSubview(caption);
  blur->setFrame({150, 0, 150, 200});
  // Added last so it lies above the stripes and the caption, which it then blurs.
  root->addSubview(blur);
  root->layoutIfNeeded();
  return root;
}

TEST(CustomBlurEffectView, TintWithoutRebuildRadiusRebuildsAndKeepsTheTint) {
  gfx::registerResourceFonts();
  // Radius 20, no tint colour, and a tint alpha of 0.8 that later tints use.
  auto blur = CustomBlurEffectView::create(20, std::nullopt, 0.8);
  auto root = scene(blur);
  ui::Renderer renderer({300, 200}, 1);
  // Lays the tree out and renders it at scale 1 into a 300 x 200 bitmap, which each golden
  // comparison reads.
  auto draw = [&]() -> const gfx::Bitmap& {
    root->layoutIfNeeded();
    renderer.render(root->layer(), 0, true);
    return renderer.bitmap();
  };
  EXPECT_EQ(blur->visualEffectView().effect(), ui::BlurEffect{20});
  EXPECT_EQ(blur->visualEffectView().tintView().backgroundColor(), std::nullopt);
  EXPECT_TRUE(matchesGolden(draw(), "blur_view_radius_20"));

  // The effect view's address, kept to tell a rebuilt view from the same one.
  ui::View* effect = &blur->visualEffectView();
  blur->setColorTint(ui::Color::black());
  EXPECT_EQ(&blur->visualEffectView(), effect) << "a tint does not rebuild the blur";
  // Black, at its own alpha times the 0.8 given at creation.
  EXPECT_EQ(blur->visualEffectView().tintView().backgroundColor(),
            ui::Color::black().withAlpha(0.8));
  EXPECT_TRUE(matchesGolden(draw(), "blur_view_radius_20_tinted"));

  blur->setBlurRadius(5);
  EXPECT_NE(&blur->visualEffectView(), effect) << "a radius rebuilds it";
  EXPECT_EQ(blur->visualEffectView().effect(), ui::BlurEffect{5});
  EXPECT_EQ(blur->visualEffectView().tintView().backgroundColor(),
            ui::Color::black().withAlpha(0.8))
      << "the tint is kept";
  // The rebuild replaces the old effect view instead of adding a second one beside it.
  EXPECT_EQ(blur->subviews().size(), 1u);
  EXPECT_TRUE(matchesGolden(draw(), "blur_view_radius_5_tinted"));
}

}  // namespace
