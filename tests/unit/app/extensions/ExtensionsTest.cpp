// Colour, text, layer and view helpers, and weakly().

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "extensions/Atributted.h"
#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/LayerExtensions.h"
#include "extensions/ViewExtensions.h"
#include "extensions/Weakly.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Font.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/FeedbackGenerator.h"

using namespace sentrova;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

// Each case passes colorFromHex a string and compares all four channels within 1e-9. Surrounding
// spaces and one leading '#' are stripped. After that, only six or eight characters count, so
// "FFF", "" and the seven-character "277DFF8" fall back to white. The digits are read as one hex
// number that stops at the first non-hex character: "27zzFF" reads as 0x27, which lands in the
// lowest byte and so becomes blue at 39/255, while "zz77FF" reads as 0.
TEST(ColorFromHex, FollowsTheTrimLengthAndScanRules) {
  struct Case {
    const char* text;
    ui::Color expected;
  };
  // This is the reference colour for the "277DFF" digits: 0x27 = 39, 0x7D = 125 and 0xFF = 255
  // become the red, green and blue fractions.
  const ui::Color accent = ui::Color::rgba(39 / 255.0, 125 / 255.0, 1.0, 1.0);
  const std::vector<Case> cases = {
      {"277DFF", accent},
      {"#277DFF", accent},
      {" 277DFF ", accent},
      {"277DFF80", accent.withAlpha(128 / 255.0)},
      {"277DFFzz", accent},  // alpha that does not parse stays 1
      {"FFF", ui::Color::white()},
      {"", ui::Color::white()},
      {"277DFF8", ui::Color::white()},
      {"zz77FF", ui::Color::rgba(0, 0, 0, 1)},           // no leading hex digit reads as 0
      {"27zzFF", ui::Color::rgba(0, 0, 39 / 255.0, 1)},  // the scan stops at 'z'
  };
  for (const auto& c : cases) {
    // Labels each failure with its input string, so the failing case can be told apart.
    SCOPED_TRACE(c.text);
    ui::Color got = colorFromHex(c.text);
    EXPECT_NEAR(got.red, c.expected.red, 1e-9);
    EXPECT_NEAR(got.green, c.expected.green, 1e-9);
    EXPECT_NEAR(got.blue, c.expected.blue, 1e-9);
    EXPECT_NEAR(got.alpha, c.expected.alpha, 1e-9);
  }
  // Also checks the rgba() conversion with exact equality, on top of the tolerant per-channel
  // checks above.
  EXPECT_EQ(rgba(colorFromHex("277DFF")), (Rgba{39 / 255.0, 125 / 255.0, 1.0, 1.0}));
}

// Registers the bundled fonts once for the suite, before any test asks UIFont for the Onest faces.
class AtributtedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gfx::registerResourceFonts(); }
};

// Builds three runs: "ab" in bold, the emoji with strikethrough, and "cd" underlined in black. The
// length of 6 is 2 + 2 + 2, so the emoji run covers indices 2 and 3, and index 4 must already
// carry the third run's attributes.
TEST_F(AtributtedTest, RunsCoverTheirOwnCharactersAlsoAfterAnEmoji) {
  auto bold = UIFont::font(UIFont::Onest::bold, 20);
  auto regular = UIFont::font(UIFont::Onest::regular, 14);
  auto red = ui::Color::rgba(1, 0, 0);
  auto text = Atributted::compose({{"ab", bold, red, false, false},
                                   {"\xF0\x9F\x98\x80", regular, red, true, false},
                                   {"cd", regular, ui::Color::black(), false, true}},
                                  gfx::TextAlignment::left, 1);
  EXPECT_EQ(text.string(),
            "ab\xF0\x9F\x98\x80"
            "cd");
  ASSERT_EQ(text.length(), 6u);
  EXPECT_EQ(text.attributesAt(1).font, bold);
  EXPECT_EQ(text.attributesAt(2).font, regular);
  EXPECT_EQ(text.attributesAt(3).strikethrough, true);
  auto last = text.attributesAt(4);
  EXPECT_EQ(last.color, ui::Color::black()) << "the emoji's two units do not shift the next run";
  EXPECT_EQ(last.underline, true);
  EXPECT_EQ(last.strikethrough, false);
  EXPECT_EQ(text.attributesAt(0).underline, false);
  EXPECT_EQ(last.paragraph, (gfx::ParagraphStyle{gfx::TextAlignment::left, 1}));
  // An empty run list yields empty text.
  EXPECT_TRUE(Atributted::compose({}, gfx::TextAlignment::left, 1).empty());

  // paragraph() sets only the paragraph style and leaves the font unset.
  auto paragraph = Atributted::paragraph("Hello", gfx::TextAlignment::center, 0.8);
  EXPECT_EQ(paragraph.attributesAt(0).paragraph,
            (gfx::ParagraphStyle{gfx::TextAlignment::center, 0.8}));
  EXPECT_FALSE(paragraph.attributesAt(0).font.has_value());
}

// applyShadow turns off masksToBounds so the shadow outside the bounds can be drawn, and sets the
// radius to half the blur (9 gives 4.5). A spread of 0 leaves no explicit path. A spread of 2 on
// the 100x50 bounds gives a rectangle grown by 2 on every side: origin -2,-2 and size 104x54.
TEST(ApplyShadow, RadiusIsHalfTheBlurAndSpreadGrowsThePath) {
  auto layer = ui::Layer::make();
  layer->setBounds({0, 0, 100, 50});
  layer->setMasksToBounds(true);
  applyShadow(*layer, ui::Color::black(), 0.25f, 0, 4, 9, 0);
  EXPECT_FALSE(layer->masksToBounds());
  EXPECT_DOUBLE_EQ(layer->shadowRadius(), 4.5);
  EXPECT_DOUBLE_EQ(layer->shadowOpacity(), 0.25);
  EXPECT_EQ(layer->shadowOffset(), (ui::Size{0, 4}));
  EXPECT_FALSE(layer->shadowPath().has_value());
  applyShadow(*layer, ui::Color::black(), 0.25f, 0, 0, 13.9, 2);
  ASSERT_TRUE(layer->shadowPath().has_value());
  EXPECT_EQ(*layer->shadowPath(), ui::Path::rect({-2, -2, 104, 54}));
}

// Each case sets the current device, clears recorded feedback and shakes a fresh view twice. The
// second call must replace the first under the same "shake" key, leaving one 0.6 s animation whose
// offsets shrink from ±20 to 0. Only the phone case that asks for haptics records the
// prepare-then-error notification pair, and the second call, made without haptics, adds nothing.
TEST(Shake, KeyframesUnderOneKeyAndAHapticOnPhonesOnly) {
  platform::foundation::Simulation::reset();
  struct Case {
    const ui::DeviceProfile& device;
    bool haptic;
    std::vector<std::string> feedback;
  };
  const std::vector<Case> cases = {
      {ui::DeviceProfile::phone(), true, {"notification.prepare", "notification.error"}},
      {ui::DeviceProfile::phone(), false, {}},
      {ui::DeviceProfile::tablet(), true, {}},
  };
  for (const auto& c : cases) {
    ui::DeviceProfile::setCurrent(c.device);
    ui::FeedbackRecorder::clear();
    auto view = ui::View::make({0, 0, 100, 40});
    shake(*view, c.haptic);
    shake(*view, false);  // replaces the running one
    EXPECT_EQ(view->layer().animationKeys(), std::vector<std::string>{"shake"});
    auto* animation = view->layer().animation("shake");
    ASSERT_NE(animation, nullptr);
    EXPECT_DOUBLE_EQ(animation->duration(), 0.6);
    EXPECT_EQ(animation->values(), (std::vector<double>{-20, 20, -20, 20, -10, 10, -5, 5, 0}));
    EXPECT_EQ(ui::FeedbackRecorder::events(), c.feedback);
  }
  // Restores the phone profile and resets the simulation, so later tests inherit neither the
  // tablet nor the recorded state.
  ui::DeviceProfile::setCurrent(ui::DeviceProfile::phone());
  platform::foundation::Simulation::reset();
}

}  // namespace

namespace {

// setWidth and setHeight add constraints rather than setting the frame, so the size appears only
// after layoutIfNeeded. The count is summed over both views because the test does not fix which
// view holds the two constraints.
TEST(FixedSize, SetWidthAndHeightFixTheFrame) {
  auto root = ui::View::make({0, 0, 300, 300});
  auto dot = std::make_shared<ui::View>();
  root->addSubview(dot);
  sentrova::setWidth(*dot, 8);
  sentrova::setHeight(*dot, 6);
  root->layoutIfNeeded();
  EXPECT_EQ(dot->frame().size, (ui::Size{8, 6}));
  EXPECT_EQ(dot->constraints().size() + root->constraints().size(), 2u);
}

// An owner that hands itself out (a view) and one given by its owning pointer.
class CountingView : public ui::View {
 public:
  // Accumulates the values the weakly wrapper passes in.
  int sum = 0;
};
struct Counter {
  int sum = 0;
};

// weakly receives the view by reference and the counter by shared pointer. In both cases the
// returned function adds its argument while the owner lives. A use count of 1 shows the functions
// hold no strong reference. After reset, calling them must touch nothing, and AddressSanitizer
// would report any access to the freed objects.
TEST(Weakly, RunsWithItsArgumentsWhileTheOwnerLivesAndNeitherKeepsNorOutlivesIt) {
  auto view = std::make_shared<CountingView>();
  std::function<void(int)> toView = weakly(*view, [](CountingView& self, int n) { self.sum += n; });
  auto counter = std::make_shared<Counter>();
  std::function<void(int)> toCounter = weakly(counter, [](Counter& self, int n) { self.sum += n; });
  toView(2);
  toView(3);
  toCounter(4);
  EXPECT_EQ(view->sum, 5);
  EXPECT_EQ(counter->sum, 4);
  EXPECT_EQ(view.use_count(), 1) << "held weakly";
  EXPECT_EQ(counter.use_count(), 1) << "held weakly";
  view.reset();
  counter.reset();
  toView(1);  // nothing to run on, nothing touched (ASan)
  toCounter(1);
}

}  // namespace
