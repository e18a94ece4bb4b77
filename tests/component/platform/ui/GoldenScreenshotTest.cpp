// Small scenes drawn by the renderer and compared with the checked-in pictures in tests/golden.
// The pictures are made again only on purpose: scripts/regenerate-goldens (which sets
// SENTROVA_REGENERATE_GOLDENS=1); a failing comparison writes the drawn picture next to the test
// binary for a look and never touches the golden one.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Text.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Renderer.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using ui::Color;

namespace {

constexpr double kScale = 2;
// A pixel counts as differing only when a channel differs by more than 8 of 255.
constexpr int kTolerance = 8;             // per channel, of 255
constexpr double kMostDiffering = 0.001;  // share of pixels allowed past the tolerance

// Splits a 0xRRGGBB value into channels scaled to 0..1; for example 0x336699 gives 51/255, 102/255
// and 153/255, that is 0.2, 0.4 and 0.6.
Color hex(unsigned rgb, double alpha = 1) {
  return Color::rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                     (rgb & 0xFF) / 255.0, alpha);
}

// A layer whose content is drawn by a function.
class DrawnContent : public ui::LayerDelegate {
 public:
  // Runs the given function whenever the layer asks its delegate to draw its content.
  explicit DrawnContent(std::function<void(ui::Layer&, gfx::Context&)> f) : f_(std::move(f)) {}
  void drawLayer(ui::Layer& layer, gfx::Context& context) override { f_(layer, context); }

 private:
  std::function<void(ui::Layer&, gfx::Context&)> f_;
};

std::shared_ptr<ui::Layer> box(ui::Rect frame, Color background) {
  auto l = ui::Layer::make();
  l->setFrame(frame);
  l->setBackgroundColor(background);
  return l;
}

class GoldenScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Simulated runtime with its clock reset, so animations sample at exactly the times the tests
    // advance to.
    platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
    platform::foundation::Simulation::reset();
    root_ = box({0, 0, 160, 120}, hex(0xF2F4F7));
  }

  // Renders the root, then either rewrites the golden picture when the environment variable is
  // exactly "1" or compares against it; ASSERT and GTEST_SKIP here leave only this helper, so it
  // should be the last call in a test.
  void expectMatchesGolden(const std::string& name) {
    ui::Renderer renderer({160, 120}, kScale);
    ASSERT_TRUE(renderer.render(*root_));
    auto golden = std::filesystem::path(SENTROVA_TEST_DIR) / "golden" / (name + ".png");
    const char* regenerate = std::getenv("SENTROVA_REGENERATE_GOLDENS");
    // In regenerate mode the drawn picture becomes the golden one and the test is reported as
    // skipped rather than passed.
    if (regenerate && std::string(regenerate) == "1") {
      ASSERT_TRUE(renderer.bitmap().writePng(golden));
      GTEST_SKIP() << "regenerated " << golden;
    }
    auto expected = gfx::Bitmap::readPng(golden);
    ASSERT_TRUE(expected) << "no golden picture " << golden
                          << " (make it with scripts/regenerate-goldens)";
    // A size mismatch fails regardless of the pixel count.
    auto diff = renderer.bitmap().compare(*expected, kTolerance);
    int allowed =
        static_cast<int>(renderer.bitmap().width() * renderer.bitmap().height() * kMostDiffering);
    if (!diff.sameSize || diff.differingPixels > allowed) {
      // The drawn picture is written into the working directory as name.actual.png, leaving the
      // golden one untouched.
      auto actual = std::filesystem::current_path() / (name + ".actual.png");
      renderer.bitmap().writePng(actual);
      FAIL() << name << ": " << diff.differingPixels << " pixels differ (largest channel "
             << diff.largestChannelDifference << "); drawn picture written to " << actual;
    }
  }

  std::shared_ptr<ui::Layer> root_;
  // The layer is handed only a raw pointer to its delegate, so this vector keeps every delegate
  // alive for as long as the fixture.
  std::vector<std::unique_ptr<DrawnContent>> delegates_;

  // Makes a layer whose content is drawn by f, with the delegate owned by the fixture.
  std::shared_ptr<ui::Layer> drawn(ui::Rect frame,
                                   std::function<void(ui::Layer&, gfx::Context&)> f) {
    auto l = ui::Layer::make();
    l->setFrame(frame);
    delegates_.push_back(std::make_unique<DrawnContent>(std::move(f)));
    l->setDelegate(delegates_.back().get());
    return l;
  }
};

}  // namespace

TEST_F(GoldenScreenshotTest, RoundedClippedLayersWithBorder) {
  auto card = box({16, 16, 128, 88}, Color::white());
  card->setCornerRadius(20);
  card->setMasksToBounds(true);
  card->setBorderWidth(3);
  card->setBorderColor(hex(0x277DFF));
  // A square hanging over the card's corner is cut by the rounded clip; the border stays on top.
  card->addSublayer(box({80, -20, 70, 70}, hex(0xFF5A36)));
  auto unclipped = box({100, 90, 40, 24}, hex(0x1DB954, 0.8));
  unclipped->setCornerRadius(12);  // rounded but not clipping: only its own fill is rounded
  unclipped->addSublayer(box({30, 10, 20, 20}, hex(0x111111)));
  root_->addSublayer(card);
  root_->addSublayer(unclipped);
  expectMatchesGolden("rounded_clip");
}

TEST_F(GoldenScreenshotTest, ShadowsOfShapesPathsAndHalfTransparentGroups) {
  auto card = box({20, 20, 56, 56}, Color::white());
  card->setCornerRadius(14);
  card->setShadowColor(Color::black());
  card->setShadowOpacity(0.25);
  card->setShadowOffset({0, 4});
  card->setShadowRadius(4.5);
  auto spread = box({92, 20, 48, 48}, Color::white());
  spread->setShadowColor(hex(0x277DFF));
  spread->setShadowOpacity(0.6);
  spread->setShadowOffset({0, 0});
  spread->setShadowRadius(6);
  // The shadow path runs from -2 to 50 on both axes, 2 points past the 48-point box on each side,
  // so with no offset the shadow still shows around every edge.
  spread->setShadowPath(ui::Path::rect({-2, -2, 52, 52}));
  auto faded = box({40, 86, 80, 24}, hex(0x277DFF));
  faded->setOpacity(0.5);
  faded->addSublayer(box({10, 4, 60, 16}, hex(0x277DFF)));  // one group: no darker overlap
  root_->addSublayer(card);
  root_->addSublayer(spread);
  root_->addSublayer(faded);
  expectMatchesGolden("shadows");
}

TEST_F(GoldenScreenshotTest, TwoColourGradients) {
  auto vertical = ui::GradientLayer::make();
  vertical->setFrame({12, 12, 64, 96});
  vertical->setColors({hex(0x0057FF), hex(0x3EA2FF)});
  vertical->setCornerRadius(16);
  auto diagonal = ui::GradientLayer::make();
  diagonal->setFrame({88, 12, 60, 96});
  // The second colour has alpha 0, so the gradient fades out towards the end point.
  diagonal->setColors({hex(0x111111), hex(0xFFFFFF, 0)});
  // Start and end points are in the layer's unit square: from the top-left corner to the
  // bottom-right one.
  diagonal->setStartPoint({0, 0});
  diagonal->setEndPoint({1, 1});
  root_->addSublayer(vertical);
  root_->addSublayer(diagonal);
  expectMatchesGolden("gradients");
}

TEST_F(GoldenScreenshotTest, StyledTextRuns) {
  auto layer = drawn({8, 4, 144, 112}, [](ui::Layer& l, gfx::Context& c) {
    gfx::AttributedString s(gfx::uppercased("history\n"),
                            {.font = gfx::Font::named("Onest-Black", 22), .color = Color::black()});
    s.append(gfx::AttributedString(
        gfx::uppercased("of alarms\n"),
        {.font = gfx::Font::named("Onest-Black", 22), .color = hex(0x277DFF)}));
    s.append(gfx::AttributedString(
        "struck ", {.font = gfx::Font::named("Onest-Medium", 14), .strikethrough = true}));
    s.append(gfx::AttributedString(
        "underlined\n", {.font = gfx::Font::named("Onest-Medium", 14), .underline = true}));
    // Cyrillic in Onest: the condensed face has Latin letters only.
    s.append(gfx::AttributedString(
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ",
        {.font = gfx::Font::named("Onest-Bold", 20), .color = hex(0xA1A1A1)}));
    s.append(gfx::AttributedString(
        "1000",
        {.font = gfx::Font::named("ProximaNovaExCn-Extrabld", 24), .color = hex(0xA1A1A1)}));
    // Added after all runs are appended, so the centred paragraph style covers the whole string.
    s.addAttributes({.paragraph = gfx::ParagraphStyle{gfx::TextAlignment::center, 0.9}});
    gfx::TextLayout layout(s, {}, {.numberOfLines = 0});
    layout.draw(c, l.bounds());
  });
  root_->addSublayer(layer);
  expectMatchesGolden("styled_text");
}

TEST_F(GoldenScreenshotTest, ImagesByContentModeAndTint) {
  auto image =
      gfx::Image::fromFile(std::filesystem::path(SENTROVA_TEST_DIR) / "golden" / "bell.svg");
  ASSERT_TRUE(image);
  struct Placed {
    ui::Rect frame;
    gfx::ContentMode mode;
    std::optional<Color> tint;
  };
  for (const Placed& p :
       {Placed{{8, 8, 70, 50}, gfx::ContentMode::scaleToFill, std::nullopt},
        Placed{{82, 8, 70, 50}, gfx::ContentMode::scaleAspectFit, std::nullopt},
        Placed{{8, 62, 70, 50}, gfx::ContentMode::center, hex(0x111111)},
        Placed{{82, 62, 70, 50}, gfx::ContentMode::scaleAspectFill, hex(0xFF5A36)}}) {
    auto frame = box(p.frame, Color::white());
    // Only the aspect-fill frame clips, because that mode fills the frame by letting the image
    // spill past it.
    frame->setMasksToBounds(p.mode == gfx::ContentMode::scaleAspectFill);
    auto content =
        drawn({0, 0, p.frame.width(), p.frame.height()}, [image, p](ui::Layer& l, gfx::Context& c) {
          gfx::drawImage(c, *image, l.bounds(), p.mode, p.tint);
        });
    frame->addSublayer(content);
    root_->addSublayer(frame);
  }
  expectMatchesGolden("images");
}

TEST_F(GoldenScreenshotTest, FrameHalfWayThroughAnAnimation) {
  auto dot = box({10, 40, 40, 40}, hex(0x277DFF));
  dot->setCornerRadius(20);
  root_->addSublayer(dot);
  // Moved from x 10 to x 110 over one second, linearly; drawn at half a second: x 60.
  dot->setPosition({130, 60});
  dot->addAnimation(ui::LayerAnimation::basic(ui::AnimatableProperty::position, {-100, 0}, 1.0,
                                              ui::TimingFunction::linear()),
                    "move");
  auto fade = box({10, 90, 140, 20}, hex(0xFF5A36));
  // The model opacity is 0, and the animation's value of 1 is applied from it in the same way as
  // the move, so at half a second the bar should be half faded.
  fade->setOpacity(0);
  fade->addAnimation(ui::LayerAnimation::basic(ui::AnimatableProperty::opacity, {1}, 1.0,
                                               ui::TimingFunction::linear()),
                     "fade");
  root_->addSublayer(fade);
  // Half of the one-second animations, the moment the golden picture shows.
  platform::foundation::Simulation::advance(0.5);
  expectMatchesGolden("mid_animation");
}
