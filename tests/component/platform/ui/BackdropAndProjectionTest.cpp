// Drawing of backdrop blurs, layers turned in 3-D and sibling order by z position.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numbers>

#include "platform/gfx/DrawingCaches.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

// Left half black, right half white.
std::shared_ptr<View> halves() {
  auto root = std::make_shared<View>(Rect{0, 0, 200, 100});
  root->setBackgroundColor(Color::white());
  auto black = std::make_shared<View>(Rect{0, 0, 100, 100});
  black->setBackgroundColor(Color::black());
  root->addSubview(black);
  return root;
}

const gfx::Bitmap& draw(Renderer& renderer, View& root) {
  root.layoutIfNeeded();
  renderer.render(root.layer(), 0, true);
  return renderer.bitmap();
}

TEST(Backdrop, BlursWhatLiesBeneathAndATintAloneWithoutARadius) {
  Renderer renderer({200, 100}, 1);
  for (double radius : {0.0, 8.0}) {
    auto root = halves();
    auto effect = std::make_shared<VisualEffectView>(BlurEffect{radius});
    effect->setFrame({50, 0, 100, 100});
    root->addSubview(effect);
    const auto& bitmap = draw(renderer, *root);
    const int nearEdge = bitmap.pixel(97, 50).r, farLeft = bitmap.pixel(20, 50).r;
    if (radius > 0) {
      EXPECT_GT(nearEdge, 40) << "white bleeds into the black near the edge";
      EXPECT_LT(nearEdge, 215);
      EXPECT_EQ(farLeft, 0) << "outside the view nothing is blurred";
    } else {
      EXPECT_EQ(nearEdge, 0) << "no radius: no blur";
    }
  }
  // A tint at its alpha over the blur; a fading effect view still blurs.
  auto root = halves();
  auto effect = std::make_shared<VisualEffectView>(BlurEffect{8});
  effect->setFrame({50, 0, 100, 100});
  effect->setTint(Color::rgba(1, 0, 0), 0.5);
  effect->setAlpha(0.5);
  root->addSubview(effect);
  const auto& bitmap = draw(renderer, *root);
  const auto p = bitmap.pixel(97, 50);
  EXPECT_GT(p.r, p.g) << "tinted red";
  EXPECT_GT(p.g, 10) << "still blurred while fading";
}

// Black meets white at x = 100 under the view, so the blur is symmetric about it: as much white
// bleeds d points to the left as black to the right. A copy placed off by a pixel (as the
// reduced copies of larger radii once were) breaks the symmetry.
TEST(Backdrop, TheBlurredCopyLinesUpWithWhatItBlurs) {
  for (double scale : {1.0, 2.0})
    for (double radius : {3.0, 8.0, 20.0}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", radius " << radius);
      Renderer renderer({200, 100}, scale);
      auto root = halves();
      auto effect = std::make_shared<VisualEffectView>(BlurEffect{radius});
      effect->setFrame({20, 20, 160, 60});
      root->addSubview(effect);
      const auto& bitmap = draw(renderer, *root);
      const int edge = static_cast<int>(100 * scale), row = static_cast<int>(50 * scale);
      for (int d : {1, 3, 6, 12}) {
        const int left = bitmap.pixel(edge - d, row).r, right = bitmap.pixel(edge + d - 1, row).r;
        EXPECT_NEAR(left + right, 255, 8) << d << " pixels from the edge";
        EXPECT_LT(left, right);
      }
      EXPECT_NEAR(bitmap.pixel(edge - 1, row).r, 128, 40) << "the edge blurs to grey";
      EXPECT_LE(bitmap.pixel(edge, row).r - bitmap.pixel(edge - 1, row).r, 255 / radius)
          << "no trace of the sharp edge";
    }
}

// A bar under a blur that covers a whole frame whose width is no multiple of the reduced copy's
// step: the blur runs smoothly across the bar's end, with no step left of the sharp edge.
TEST(Backdrop, NoTraceOfTheSharpEdgeAtAnyFrameWidth) {
  for (double width : {390.0, 400.0}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    auto root = std::make_shared<View>(Rect{0, 0, width, 300});
    root->setBackgroundColor(Color::white());
    auto bar = std::make_shared<View>(Rect{20, 80, 350, 40});
    bar->setBackgroundColor(Color::black());
    root->addSubview(bar);
    auto effect = std::make_shared<VisualEffectView>(BlurEffect{20});
    effect->setFrame(root->bounds());
    root->addSubview(effect);
    Renderer renderer({width, 300}, 1);
    const auto& bitmap = draw(renderer, *root);
    int steepest = 0;
    for (int x = 300; x + 1 < static_cast<int>(width); ++x)
      steepest = std::max(steepest, std::abs(bitmap.pixel(x + 1, 100).r - bitmap.pixel(x, 100).r));
    EXPECT_LE(steepest, 6);
  }
}

// The blurred copy is kept from frame to frame while the pixels it blurs stay the same. Each
// change below is made between two frames; the second frame must be exactly what drawing the tree
// afresh gives, whether the change touches what lies beneath (even by one level of one colour,
// or just outside the view, where it bleeds in) or only what lies above.
TEST(Backdrop, AKeptBlurredCopyServesOnlyWhileWhatLiesBeneathIsUnchanged) {
  struct Scene {
    std::shared_ptr<View> root = halves();
    std::shared_ptr<View> mark = std::make_shared<View>(Rect{60, 30, 30, 30});
    std::shared_ptr<View> outside = std::make_shared<View>(Rect{2, 40, 10, 10});
    std::shared_ptr<VisualEffectView> effect = std::make_shared<VisualEffectView>(BlurEffect{4});
    std::shared_ptr<View> above = std::make_shared<View>(Rect{0, 70, 200, 30});
    Scene() {
      mark->setBackgroundColor(Color::rgba(0.2, 0.6, 0.9));
      outside->setBackgroundColor(Color::rgba(1, 0, 0));
      effect->setFrame({20, 10, 160, 80});
      effect->setTint(Color::white(), 0.2);
      above->setBackgroundColor(Color::rgba(0, 0.5, 0));
      for (const auto& v : {mark, outside, std::shared_ptr<View>(effect), above})
        root->addSubview(v);
    }
  };
  struct Change {
    const char* what;
    std::function<void(Scene&)> make;
  };
  const Change changes[] = {
      {"nothing", [](Scene&) {}},
      {"the view above moves",
       [](Scene& s) {
         s.above->setFrame({0, 60, 200, 30});
       }},
      {"a view beneath moves by a point",
       [](Scene& s) {
         s.mark->setFrame({61, 30, 30, 30});
       }},
      {"a colour beneath changes by one level",
       [](Scene& s) { s.mark->setBackgroundColor(Color::rgba(0.2, 0.6, 0.9 - 1.0 / 255)); }},
      {"a view just outside changes", [](Scene& s) { s.outside->setHidden(true); }},
      {"the blurred view moves",
       [](Scene& s) {
         s.effect->setFrame({21, 10, 160, 80});
       }},
      {"the radius changes", [](Scene& s) { s.effect->layer().setBackdropBlurRadius(9); }},
  };
  for (double scale : {1.0, 2.0})
    for (const Change& change : changes) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ": " << change.what);
      Scene scene;
      Renderer renderer({200, 100}, scale);
      draw(renderer, *scene.root);
      change.make(scene);
      const auto& kept = draw(renderer, *scene.root);
      gfx::setDrawingCachesEnabled(false);
      Renderer freshRenderer({200, 100}, scale);
      const auto& fresh = draw(freshRenderer, *scene.root);
      gfx::setDrawingCachesEnabled(true);
      const auto difference = kept.compare(fresh, 0);
      EXPECT_EQ(difference.differingPixels, 0);
    }
}

TEST(Projection, TurnedLayersShowThroughTheirPerspective) {
  Renderer renderer({200, 100}, 2);
  auto root = std::make_shared<View>(Rect{0, 0, 200, 100});
  root->setBackgroundColor(Color::white());
  auto card = std::make_shared<View>(Rect{50, 10, 100, 80});
  card->setBackgroundColor(Color::black());
  root->addSubview(card);
  auto darkColumns = [&](const gfx::Bitmap& b, int row) {
    int n = 0;
    for (int x = 0; x < b.width(); ++x) n += b.pixel(x, row).r < 128;
    return n;
  };
  EXPECT_EQ(darkColumns(draw(renderer, *root), 100), 200) << "flat: 100 points at scale 2";

  using gfx::Transform3D;
  card->layer().setTransform3D(
      Transform3D::perspective(-0.003).rotated(std::numbers::pi / 2, 0, 1, 0));
  EXPECT_LE(darkColumns(draw(renderer, *root), 100), 2) << "edge-on: nothing to see";

  card->layer().setTransform3D(
      Transform3D::perspective(-0.003).rotated(std::numbers::pi / 3, 0, 1, 0));
  const auto& turned = draw(renderer, *root);
  const int middle = darkColumns(turned, 100);
  EXPECT_GT(middle, 60);
  EXPECT_LT(middle, 140) << "foreshortened to about half";
  // One side comes nearer: its edge shows taller than the other.
  auto height = [&](int x) {
    int n = 0;
    for (int y = 0; y < turned.height(); ++y) n += turned.pixel(x, y).r < 128;
    return n;
  };
  int first = 0, last = 0;
  for (int x = 0; x < turned.width(); ++x)
    if (turned.pixel(x, 100).r < 128) {
      if (!first) first = x;
      last = x;
    }
  EXPECT_NE(height(first + 2), height(last - 2));
}

TEST(ZPosition, OrdersSiblingsAndKeepsOrderAmongEquals) {
  Renderer renderer({100, 100}, 1);
  auto root = std::make_shared<View>(Rect{0, 0, 100, 100});
  auto red = std::make_shared<View>(Rect{0, 0, 100, 100});
  red->setBackgroundColor(Color::rgba(1, 0, 0));
  auto blue = std::make_shared<View>(Rect{0, 0, 100, 100});
  blue->setBackgroundColor(Color::rgba(0, 0, 1));
  root->addSubview(red);
  root->addSubview(blue);
  EXPECT_EQ(draw(renderer, *root).pixel(50, 50).b, 255) << "equal: the later one on top";
  red->layer().setZPosition(999);
  EXPECT_EQ(draw(renderer, *root).pixel(50, 50).r, 255) << "higher z on top";
}

}  // namespace
