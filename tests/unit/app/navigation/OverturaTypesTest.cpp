// The presentation value types: sizes, positions, equality, the keyboard frames, the animators'
// off-screen frames and the factory, and the pass-through view.

#include <gtest/gtest.h>

#include "navigation/KeyboardTranslationType.h"
#include "navigation/Overtura.h"
#include "navigation/PassthroughView.h"
#include "navigation/PresentationType.h"
#include "navigation/TransitionType.h"
#include "platform/ui/DeviceProfile.h"

using namespace sentrova;
namespace ui = platform::ui;

namespace {

// Uses a device profile for the test and puts the phone back afterwards.
class WithDevice {
 public:
  // Sets the global current profile for the object's lifetime. The destructor restores the phone
  // profile, not whatever profile was current before.
  explicit WithDevice(ui::DeviceProfile profile) { ui::DeviceProfile::setCurrent(profile); }
  ~WithDevice() { ui::DeviceProfile::setCurrent(ui::DeviceProfile::phone()); }
};

TEST(ModalSize, WidthsAndHeightsFromTheParent) {
  struct Case {
    const char* name;
    ModalSize size;
    float parent;
    float width;
    float height;
  };
  // Fluid and half round down (187.5 → 187, 195.5 → 195). A side margin comes off both sides (390
  // − 2 × 30 = 330). Negative results clamp to 0, and custom and full keep their fractions.
  const std::vector<Case> cases = {
      {"fluid half of 375", ModalSize::fluid(0.5f), 375, 187, 187},
      {"side margin", ModalSize::sideMargin(30), 390, 330, 330},
      {"margins wider than the parent", ModalSize::sideMargin(300), 390, 0, 0},
      {"negative fluid", ModalSize::fluid(-1), 390, 0, 0},
      {"custom kept unrounded", ModalSize::custom(145.5f), 390, 145.5f, 145.5f},
      {"negative custom", ModalSize::custom(-5), 390, 0, 0},
      {"default", ModalSize::default_(), 390, 330, 257},
      {"default height", ModalSize::default_(), 844, 784, 557},
      {"half", ModalSize::half(), 391, 195, 195},
      {"full", ModalSize::full(), 390.5f, 390.5f, 390.5f},
      {"orientation, upright phone", ModalSize::customOrientation(500, 900), 1000, 390, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.size.width(c.parent), c.width);
    EXPECT_EQ(c.size.height(c.parent), c.height);
  }
}

TEST(ModalSize, CustomOrientationFollowsTheDeviceAndIsCappedByTheScreen) {
  using O = ui::DeviceOrientation;
  const auto size = ModalSize::customOrientation(300, 900);
  struct Case {
    O orientation;
    float width;
    float height;
  };
  // Upright, flat and unknown orientations give 300 for both sides. Landscape gives 390 wide and
  // 844 high, so the requested 900 is capped by the phone screen.
  for (auto c : std::vector<Case>{{O::portrait, 300, 300},
                                  {O::portraitUpsideDown, 300, 300},
                                  {O::faceUp, 300, 300},
                                  {O::unknown, 300, 300},
                                  {O::landscapeLeft, 390, 844},
                                  {O::landscapeRight, 390, 844}}) {
    auto profile = ui::DeviceProfile::phone();
    profile.orientation = c.orientation;
    // Restores the phone profile at the end of each iteration, so every case starts from it.
    WithDevice device(profile);
    EXPECT_EQ(size.width(1000), c.width) << int(c.orientation);
    EXPECT_EQ(size.height(1000), c.height) << int(c.orientation);
  }
}

TEST(ModalCenterPosition, CentresInAFrameAndFixedPoints) {
  const ui::Rect frame{10, 20, 100, 200};
  // The centre is the origin plus half the size: (10 + 50, 20 + 100).
  EXPECT_EQ(ModalCenterPosition::center().centerPoint(frame), (ui::Point{60, 120}));
  EXPECT_EQ(ModalCenterPosition::topCenter().centerPoint(frame), (ui::Point{60, 69}));
  EXPECT_EQ(ModalCenterPosition::bottomCenter().centerPoint(frame), (ui::Point{60, 170}));
  // `custom` is an absolute point, while `customOrigin` yields no centre at all.
  EXPECT_EQ(ModalCenterPosition::custom({5, 6}).centerPoint(frame), (ui::Point{5, 6}))
      << "not moved by the frame's origin";
  EXPECT_EQ(ModalCenterPosition::customOrigin({5, 6}).centerPoint(frame), std::nullopt);
}

TEST(PresentationType, SizesPositionsAndEquality) {
  using T = PresentationType;
  using S = ModalSize;
  using P = ModalCenterPosition;
  struct Case {
    T type;
    S width, height;
    P position;
  };
  // Each preset carries its own width, height and position. Only `dynamic` has no size.
  for (const auto& c : std::vector<Case>{
           {T::alert(), S::custom(270), S::custom(180), P::center()},
           {T::popup(), S::default_(), S::default_(), P::center()},
           {T::topHalf(), S::full(), S::half(), P::topCenter()},
           {T::bottomHalf(), S::full(), S::half(), P::bottomCenter()},
           {T::fullScreen(), S::full(), S::full(), P::center()},
           {T::custom(S::fluid(0.5f), S::custom(10), P::customOrigin({1, 2})), S::fluid(0.5f),
            S::custom(10), P::customOrigin({1, 2})},
       }) {
    ASSERT_TRUE(c.type.size());
    EXPECT_EQ(c.type.size()->first, c.width);
    EXPECT_EQ(c.type.size()->second, c.height);
    EXPECT_EQ(c.type.position(), c.position);
  }
  EXPECT_FALSE(T::dynamic(P::center()).size());
  // Equality ignores a dynamic type's position, but a custom type compares both of its sizes and
  // its position.
  EXPECT_EQ(T::dynamic(P::center()), T::dynamic(P::topCenter())) << "any two dynamic are equal";
  EXPECT_NE(T::alert(), T::popup());
  EXPECT_NE(T::custom(S::custom(1), S::custom(2), P::center()),
            T::custom(S::custom(1), S::custom(2.5f), P::center()));
  EXPECT_EQ(T::custom(S::custom(1), S::custom(2), P::custom({3, 4})),
            T::custom(S::custom(1), S::custom(2), P::custom({3, 4})));
  // The same number with a different kind is unequal, so the kind takes part in size equality.
  EXPECT_NE(S::fluid(0.5f), S::sideMargin(0.5f));
}

TEST(KeyboardTranslationType, FramesOutOfTheKeyboardsWay) {
  using K = KeyboardTranslationType;
  struct Case {
    const char* name;
    K type;
    double keyboard;
    ui::Rect frame, expected;
  };
  // The expected frames fit a bottom edge at 844, so a 336-point keyboard starts at 508. A frame
  // that reaches that edge (544 + 300) moves flush to 508 − 300 = 208. A floating frame keeps a
  // 20-point gap: 508 − 20 − 200 = 288.
  const ui::Rect sheet{0, 544, 390, 300}, centred{20, 300, 350, 200}, tall{20, 100, 350, 600};
  // Moving the tall frame up would put it above y = 20. Compress pins it at 20 and shrinks it to
  // 488 − 20 = 468, while stick-to-top pins it and keeps its height. Under an 830-point keyboard
  // the compressed height floors at 0.
  const std::vector<Case> cases = {
      {"sheet reaches the bottom: no margin", K::moveUp, 336, sheet, {0, 208, 390, 300}},
      {"centred, move up", K::moveUp, 336, centred, {20, 288, 350, 200}},
      {"centred, compress", K::compress, 336, centred, {20, 288, 350, 200}},
      {"centred, stick to top", K::stickToTop, 336, centred, {20, 288, 350, 200}},
      {"none", K::none, 336, centred, centred},
      {"no overlap", K::moveUp, 100, centred, centred},
      {"compress at the top", K::compress, 336, tall, {20, 20, 350, 468}},
      {"stick to top keeps the height", K::stickToTop, 336, tall, {20, 20, 350, 600}},
      {"compress under a very tall keyboard", K::compress, 830, tall, {20, 20, 350, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(translatedFrame(c.type, c.keyboard, c.frame), c.expected);
  }
}

TEST(OverturaAnimation, OffscreenFrames) {
  const ui::Rect c{0, 0, 390, 844}, f{20, 100, 300, 200};
  const auto o = AnimationOptions::normal(0.4);
  struct Case {
    const char* name;
    std::shared_ptr<OverturaAnimation> animation;
    ui::Point origin;
  };
  // Off-screen origins lie just past one edge of the container: below is 844 + 200 = 1044, above
  // is −200, right is 390 + 300 = 690 and left is −300. The corners combine one horizontal and one
  // vertical value.
  const std::vector<Case> cases = {
      {"base", std::make_shared<OverturaAnimation>(o), {20, 1044}},
      {"vertical", std::make_shared<CoverVerticalAnimation>(o), {20, 1044}},
      {"from top", std::make_shared<CoverVerticalFromTopAnimation>(o), {20, -200}},
      {"from right", std::make_shared<CoverHorizontalAnimation>(o, true), {690, 100}},
      {"from left", std::make_shared<CoverHorizontalAnimation>(o, false), {-300, 100}},
      {"top left", std::make_shared<CoverFromCornerAnimation>(o, Corner::topLeft), {-300, -200}},
      {"top right", std::make_shared<CoverFromCornerAnimation>(o, Corner::topRight), {690, -200}},
      {"bottom left",
       std::make_shared<CoverFromCornerAnimation>(o, Corner::bottomLeft),
       {-300, 1044}},
      {"bottom right",
       std::make_shared<CoverFromCornerAnimation>(o, Corner::bottomRight),
       {690, 1044}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Only the origin changes; the size stays the frame's.
    EXPECT_EQ(k.animation->offscreenFrame(c, f), (ui::Rect{k.origin, f.size}));
  }
  EXPECT_EQ(CoverHorizontalAnimation(o, true).offscreenFrame(c, c).x(), 780)
      << "a full-screen view enters from twice the width";
}

TEST(TransitionType, TheFactoryMakesEachAnimatorWithItsDuration) {
  using T = TransitionType;
  // A custom animator with its own options, used to check that the factory hands back this very
  // object.
  auto custom = std::make_shared<CrossDissolveAnimation>(AnimationOptions::spring(1, 0.2, 0.5, 0));
  struct Case {
    const char* name;
    T type;
    std::function<bool(OverturaAnimation*)> isExpected;
    AnimationOptions options;
  };
  // Turns a typed null pointer into a predicate that checks the animator's dynamic type.
  auto is = [](auto pointer) {
    return [](OverturaAnimation* a) { return dynamic_cast<decltype(pointer)>(a) != nullptr; };
  };
  const auto n4 = AnimationOptions::normal(0.4);
  // Presets given no duration use 0.4 s.
  const std::vector<Case> cases = {
      {"from right", T::coverHorizontalFromRight(0.25),
       [](OverturaAnimation* a) {
         auto* h = dynamic_cast<CoverHorizontalAnimation*>(a);
         return h && h->fromRight;
       },
       AnimationOptions::normal(0.25)},
      {"from left", T::coverHorizontalFromLeft(0.5),
       [](OverturaAnimation* a) {
         auto* h = dynamic_cast<CoverHorizontalAnimation*>(a);
         return h && !h->fromRight;
       },
       AnimationOptions::normal(0.5)},
      {"corner", T::coverFromCorner(Corner::bottomRight),
       [](OverturaAnimation* a) {
         auto* k = dynamic_cast<CoverFromCornerAnimation*>(a);
         return k && k->corner == Corner::bottomRight;
       },
       n4},
      {"dissolve", T::crossDissolve(), is((CrossDissolveAnimation*)nullptr), n4},
      {"vertical", T::coverVertical(), is((CoverVerticalAnimation*)nullptr), n4},
      {"from top", T::coverVerticalFromTop(), is((CoverVerticalFromTopAnimation*)nullptr), n4},
      {"custom", T::custom(custom), [&](OverturaAnimation* a) { return a == custom.get(); },
       custom->options},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto animation = c.type.animation();
    EXPECT_TRUE(c.isExpected(animation.get()));
    EXPECT_EQ(animation->options, c.options);
    // `transitionDuration` reports the options' duration even without a context.
    EXPECT_EQ(animation->transitionDuration(nullptr), c.options.duration);
  }
  EXPECT_EQ(T::custom(custom).animation(), T::custom(custom).animation()) << "the same object";
  // Only the top-half type enters from the top by default; the other types checked enter from
  // below.
  EXPECT_EQ(Overtura::defaultTransition(PresentationType::topHalf()).kind(),
            T::Kind::coverVerticalFromTop);
  for (auto type : {PresentationType::alert(), PresentationType::bottomHalf(),
                    PresentationType::dynamic(ModalCenterPosition::center())})
    EXPECT_EQ(Overtura::defaultTransition(type).kind(), T::Kind::coverVertical);
}

TEST(PassthroughView, EmptyAreaTapsPassToTheChosenViewsOrToNothing) {
  auto window = std::make_shared<ui::View>(ui::Rect{0, 0, 390, 844});
  // The pass-through view covers the whole window and lies above `behind`.
  auto behind = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 100});
  window->addSubview(behind);
  auto chrome = std::make_shared<PassthroughView>(ui::Rect{0, 0, 390, 844});
  auto child = std::make_shared<ui::View>(ui::Rect{200, 200, 50, 50});
  chrome->addSubview(child);
  window->addSubview(chrome);

  EXPECT_TRUE(chrome->shouldPassthrough) << "made with a frame";
  EXPECT_EQ(window->hitTest({50, 50}, nullptr), behind.get())
      << "empty list: on to what lies behind";
  EXPECT_EQ(window->hitTest({210, 210}, nullptr), child.get()) << "subviews still take taps";
  // A non-empty list limits pass-through to the listed views. A tap inside `behind` reaches it,
  // and a tap elsewhere in empty space hits nothing.
  chrome->passthroughViews = {behind};
  EXPECT_EQ(chrome->hitTest({50, 50}, nullptr), behind.get());
  EXPECT_EQ(chrome->hitTest({150, 150}, nullptr), nullptr);
  chrome->shouldPassthrough = false;
  EXPECT_EQ(window->hitTest({50, 50}, nullptr), chrome.get()) << "a plain view";
}

}  // namespace
