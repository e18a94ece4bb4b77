/*
 * Loads the countdown animation resource with rlottie and checks it by rendering frames: a
 * three-second square of 120 points whose accent-coloured ring loses a third each second and whose
 * central digit changes once a second. Each frame is drawn into a 120 by 120 buffer of 32-bit
 * pixels, then sampled along a circle for the ring and over a central rectangle for the digit.
 */
#include <gtest/gtest.h>
#include <rlottie.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kTimerPath = std::string(SENTROVA_SOURCE_DIR) + "/resources/timer.json";
constexpr size_t kSide = 120;

struct Frame {
  // One 32-bit pixel per point, row after row; alpha is in the top byte, as opaqueAt reads it,
  // then red, green and blue.
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kSide * kSide);
  uint32_t at(size_t x, size_t y) const { return pixels[y * kSide + x]; }
  bool opaqueAt(size_t x, size_t y) const { return (at(x, y) >> 24) > 128; }
};

Frame render(rlottie::Animation& animation, size_t frameNo) {
  Frame frame;
  // The last argument is bytes per row: 120 pixels of 4 bytes each.
  animation.renderSync(frameNo, rlottie::Surface(frame.pixels.data(), kSide, kSide, kSide * 4));
  return frame;
}

// Share of the ring's circumference that is drawn in the accent colour (blue well above red).
double accentRingShare(const Frame& frame) {
  int accent = 0;
  constexpr int kSamples = 360;
  for (int i = 0; i < kSamples; ++i) {
    const double a = i * 2 * M_PI / kSamples;
    // One sample per degree at radius 49 around the centre (60, 60); at angle 0 the sample is
    // (109, 60).
    const auto x = static_cast<size_t>(60 + 49 * std::cos(a));
    const auto y = static_cast<size_t>(60 + 49 * std::sin(a));
    const uint32_t p = frame.at(x, y);
    const int red = (p >> 16) & 0xFF, blue = p & 0xFF;
    // A sample counts only if it is opaque (alpha above 128) and its blue is more than 150 above
    // its red.
    if (frame.opaqueAt(x, y) && blue - red > 150) ++accent;
  }
  return static_cast<double>(accent) / kSamples;
}

// The digit area inside the ring, as a mask of drawn pixels.
std::vector<bool> digitMask(const Frame& frame) {
  std::vector<bool> mask;
  // Rows 30 to 89 and columns 40 to 79 give a mask of 2400 entries.
  for (size_t y = 30; y < 90; ++y)
    for (size_t x = 40; x < 80; ++x) mask.push_back(frame.opaqueAt(x, y));
  return mask;
}

}  // namespace

TEST(CountdownAnimation, LoadsAsAThreeSecondSquareFor120Points) {
  auto animation = rlottie::Animation::loadFromFile(kTimerPath);
  ASSERT_NE(animation, nullptr) << kTimerPath;
  EXPECT_DOUBLE_EQ(animation->duration(), 3.0);
  size_t width = 0, height = 0;
  animation->size(width, height);
  EXPECT_EQ(width, kSide);
  EXPECT_EQ(height, kSide);
}

TEST(CountdownAnimation, RingEmptiesAndDigitsCountDownOncePerSecond) {
  auto animation = rlottie::Animation::loadFromFile(kTimerPath);
  ASSERT_NE(animation, nullptr);
  const double fps = animation->frameRate();
  auto frameAt = [&](double seconds) {
    // Seconds become the nearest frame number at the file's own rate; at 30 frames a second, 1.5 s
    // would be frame 45.
    return render(*animation, static_cast<size_t>(std::lround(seconds * fps)));
  };

  const double full = accentRingShare(frameAt(0));
  const double third = accentRingShare(frameAt(1.0));
  const double twoThirds = accentRingShare(frameAt(2.0));
  const double end = accentRingShare(frameAt(3.0));
  EXPECT_GT(full, 0.95);
  EXPECT_NEAR(third, 2.0 / 3, 0.05);
  EXPECT_NEAR(twoThirds, 1.0 / 3, 0.05);
  EXPECT_LT(end, 0.02);

  // One digit a second: each second shows a different figure, steady within its second.
  const auto three = digitMask(frameAt(0.5)), two = digitMask(frameAt(1.5)),
             one = digitMask(frameAt(2.5));
  EXPECT_NE(three, two);
  EXPECT_NE(two, one);
  EXPECT_NE(three, one);
  // Late frames in the last and first seconds match their mid-second masks, so each digit holds
  // steady for its whole second.
  EXPECT_EQ(one, digitMask(frameAt(2.9)));
  EXPECT_EQ(three, digitMask(frameAt(0.9)));
}
