/*
 * Checks alphaWeightedSums against a plain per-pixel sum of each channel times its alpha. RGBA
 * cases cover opaque, random-alpha and edge-of-run frames. Frames whose bytes do not cover the
 * picture must give no sums. YUYV pixels are checked against libv4l's conversion, both as single
 * pixels (rgbFromYuv) and as whole frames converted to RGBA (rgbaFromRgb).
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/media/FrameSums.h"
#include "platform/media/V4l2Camera.h"
#include "support/Libv4lConversion.h"
#include "support/YuyvPictures.h"

namespace {

using platform::media::alphaWeightedSums;
using platform::media::ChannelSums;
using platform::media::VideoFrame;
using sentrova::testing::Libv4lConversion;
using sentrova::testing::YuyvPicture;

using Bytes = std::vector<std::uint8_t>;

// Each pixel's channels times its alpha, one pixel after another.
ChannelSums plainSums(const Bytes& rgba, std::size_t pixels) {
  // The reference reads only the first pixels·4 bytes, so bytes past the picture are not counted;
  // one opaque white pixel adds 255·255 = 65025 to each channel.
  ChannelSums sums;
  for (std::size_t i = 0; i < pixels; ++i) {
    sums.red += rgba[i * 4] * rgba[i * 4 + 3];
    sums.green += rgba[i * 4 + 1] * rgba[i * 4 + 3];
    sums.blue += rgba[i * 4 + 2] * rgba[i * 4 + 3];
  }
  return sums;
}

Bytes randomRgba(std::size_t pixels, unsigned seed, bool opaque) {
  // The seed makes each case's pixels the same on every run; each generator output is truncated to
  // a byte.
  std::mt19937 random(seed);
  Bytes bytes(pixels * 4);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // When opaque, every fourth byte, the alpha, is forced to 255.
    bytes[i] = (opaque && i % 4 == 3) ? 255 : static_cast<std::uint8_t>(random());
  }
  return bytes;
}

Bytes uniformRgba(std::size_t pixels, std::uint8_t value) {
  Bytes bytes(pixels * 4, value);
  for (std::size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 255;
  return bytes;
}

TEST(FrameSums, RgbaFramesAddUpAsEachPixelTimesItsAlpha) {
  // Opaque runs are added up four pixels at a time, runs of 4096 pixels; a run with one pixel
  // that is not opaque is added up again pixel by pixel.
  struct Case {
    std::string name;
    int width;
    int height;
    Bytes rgba;
  };
  std::vector<Case> cases = {
      {"one black pixel", 1, 1, uniformRgba(1, 0)},
      {"one white pixel", 1, 1, uniformRgba(1, 255)},
      {"all black, odd width", 641, 479, uniformRgba(641 * 479, 0)},
      {"all white, odd width", 641, 479, uniformRgba(641 * 479, 255)},
      {"random opaque, 3 x 5", 3, 5, randomRgba(15, 1, true)},
      {"random opaque, 1280 x 720", 1280, 720, randomRgba(1280 * 720, 2, true)},
      {"random opaque, one pixel past a run", 4097, 1, randomRgba(4097, 3, true)},
      {"random alpha, 7 x 3", 7, 3, randomRgba(21, 4, false)},
      {"random alpha, 333 x 77", 333, 77, randomRgba(333 * 77, 5, false)},
  };
  {
    Case c{"opaque but one pixel mid-run", 4099, 3, randomRgba(4099 * 3, 6, true)};
    // Pixel 5096 lies in the second run of 4096 (pixels 4096–8191), so only that run has a
    // non-opaque pixel.
    c.rgba[(4096 + 1000) * 4 + 3] = 254;
    cases.push_back(std::move(c));
  }
  {
    // 4103 pixels are 1025 whole fours (4100 pixels) plus three; pixel 4101 is in those last
    // three.
    Case c{"opaque but a pixel past the last whole four", 4103, 1, randomRgba(4103, 7, true)};
    c.rgba[4101 * 4 + 3] = 0;
    cases.push_back(std::move(c));
  }
  {
    Case c{"bytes beyond the picture are not part of it", 5, 2, randomRgba(10, 8, true)};
    const Bytes after = randomRgba(9, 9, false);
    // Nine random pixels follow the 5 × 2 picture; the frame must stop at its ten pixels.
    c.rgba.insert(c.rgba.end(), after.begin(), after.end());
    cases.push_back(std::move(c));
  }
  {
    // Pixel 0 is in the first run and pixel 8999 in the third (8192–8999), so both end runs are
    // non-opaque.
    Case c{"translucent first and last pixels, opaque between", 9000, 1,
           randomRgba(9000, 10, true)};
    c.rgba[3] = 17;
    c.rgba[8999 * 4 + 3] = 200;
    cases.push_back(std::move(c));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pixel count is computed in size_t before multiplying.
    const std::size_t pixels = static_cast<std::size_t>(c.width) * c.height;
    const VideoFrame frame{c.width, c.height, std::make_shared<Bytes>(c.rgba), 0};
    EXPECT_EQ(alphaWeightedSums(frame), plainSums(c.rgba, pixels));
  }
}

TEST(FrameSums, FramesWithoutTheirWholePictureHaveNoSums) {
  // A 2 × 2 RGBA picture needs 16 bytes; this one has 15.
  VideoFrame shortRgba{2, 2, std::make_shared<Bytes>(15, 255), 0};
  VideoFrame noBytes{2, 2, nullptr, 0};
  VideoFrame noWidth{0, 2, std::make_shared<Bytes>(16, 255), 0};
  VideoFrame shortYuyv =
      sentrova::testing::yuyvFrame(sentrova::testing::noisyYuyv("short", 4, 2, 0, 255, 20, 1));
  // The bytes hold two rows but the frame claims three.
  shortYuyv.height = 3;
  VideoFrame rowsTooNarrow =
      sentrova::testing::yuyvFrame(sentrova::testing::noisyYuyv("narrow", 4, 2, 0, 255, 20, 1));
  // Four YUYV pixels need 8 bytes per row; 6 is fewer.
  rowsTooNarrow.yuyvBytesPerRow = 6;
  for (const VideoFrame* frame : {&shortRgba, &noBytes, &noWidth, &shortYuyv, &rowsTooNarrow}) {
    EXPECT_EQ(alphaWeightedSums(*frame), std::nullopt);
  }
}

// The RGB libv4l makes of each YUYV pixel, for every luma and chroma there is.
TEST(FrameSums, YuyvPixelsAreTheRgbOfLibv4lsConversion) {
  Libv4lConversion libv4l;
  ASSERT_TRUE(libv4l.ok());
  // One picture per luma: every chroma pair once, the second pixel of each pair the mirror luma.
  constexpr int kWidth = 512;
  constexpr int kHeight = 256;
  Bytes yuyv(kWidth * kHeight * 2);
  int mismatches = 0;
  for (int luma = 0; luma < 128; ++luma) {
    for (int pair = 0; pair < 65536; ++pair) {
      std::uint8_t* p = &yuyv[static_cast<std::size_t>(pair) * 4];
      p[0] = static_cast<std::uint8_t>(luma);
      p[1] = static_cast<std::uint8_t>(pair & 0xFF);
      // The second luma is 255 minus the first, so lumas 0–127 and their mirrors 128–255 together
      // cover all 256.
      p[2] = static_cast<std::uint8_t>(255 - luma);
      p[3] = static_cast<std::uint8_t>(pair >> 8);
    }
    const Bytes rgb = libv4l.rgbFromYuyv(yuyv, kWidth, kHeight, kWidth * 2);
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(kWidth * kHeight * 3));
    for (std::size_t pixel = 0; pixel < kWidth * kHeight; ++pixel) {
      // YUYV stores a pair as Y0 U Y1 V in four bytes, so a pixel's luma is at byte pixel·2 and
      // its chroma is at bytes 1 and 3 of its pair.
      const std::uint8_t* pair = &yuyv[(pixel / 2) * 4];
      const auto ours = platform::media::rgbFromYuv(yuyv[pixel * 2], pair[1], pair[3]);
      const std::uint8_t* theirs = &rgb[pixel * 3];
      if (ours.red != theirs[0] || ours.green != theirs[1] || ours.blue != theirs[2]) {
        // Every mismatch is counted, but only the first five are described.
        if (++mismatches <= 5) {
          ADD_FAILURE() << "Y " << int(yuyv[pixel * 2]) << " U " << int(pair[1]) << " V "
                        << int(pair[3]) << ": ours " << int(ours.red) << "," << int(ours.green)
                        << "," << int(ours.blue) << " libv4l " << int(theirs[0]) << ","
                        << int(theirs[1]) << "," << int(theirs[2]);
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Whole frames, eight pixels at a time and the rest one by one, add up to the RGBA frame the
// camera made of them through libv4l.
TEST(FrameSums, YuyvFramesAddUpAsTheirRgbaThroughLibv4l) {
  using namespace sentrova::testing;
  Libv4lConversion libv4l;
  ASSERT_TRUE(libv4l.ok());
  std::vector<YuyvPicture> pictures = recordedPictures(160, 120);
  pictures.push_back(greyRamp(256, 3));
  pictures.push_back(noisyYuyv("random, width not a multiple of eight", 162, 121, 0, 255, 127, 3));
  // Rows of 166·2 + 40 = 372 bytes, padded past the pixels.
  pictures.push_back(noisyYuyv("random, padded rows", 166, 9, 0, 255, 127, 4, 166 * 2 + 40));
  pictures.push_back(noisyYuyv("one pair", 2, 1, 0, 255, 127, 5));
  for (const YuyvPicture& picture : pictures) {
    SCOPED_TRACE(picture.name);
    const Bytes rgb =
        libv4l.rgbFromYuyv(picture.bytes, picture.width, picture.height, picture.bytesPerRow);
    ASSERT_FALSE(rgb.empty());
    // The RGB from libv4l gets an alpha byte added, which is what the YUYV sums must match.
    const auto rgba = platform::media::rgbaFromRgb(rgb.data(), picture.width, picture.height);
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
    EXPECT_EQ(alphaWeightedSums(yuyvFrame(picture)), plainSums(*rgba, pixels));
  }
}

}  // namespace
