#pragma once
// YUYV pictures as a webcam records them, made in code: a grey ramp, saturated colours, clipped
// whites with chroma noise, random bytes; and frames that carry them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/media/Camera.h"

namespace sentrova::testing {

struct YuyvPicture {
  std::string name;
  int width = 0;
  int height = 0;
  std::size_t bytesPerRow = 0;
  std::vector<std::uint8_t> bytes;
};

// A picture whose pixel (x, y) has luma luma(x, y) and whose pair (x / 2, y) has chroma
// chroma(x / 2, y) = {u, v}; rows padded to `bytesPerRow` (0: no padding) with 0x5A.
template <class Luma, class Chroma>
YuyvPicture makeYuyv(std::string name, int width, int height, Luma luma, Chroma chroma,
                     std::size_t bytesPerRow = 0) {
  YuyvPicture picture{std::move(name),
                      width,
                      height,
                      bytesPerRow ? bytesPerRow : static_cast<std::size_t>(width) * 2,
                      {}};
  picture.bytes.assign(picture.bytesPerRow * static_cast<std::size_t>(height), 0x5A);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = picture.bytes.data() + picture.bytesPerRow * static_cast<std::size_t>(y);
    for (int x = 0; x < width; ++x) row[x * 2] = luma(x, y);
    for (int pair = 0; pair < width / 2; ++pair) {
      const auto [u, v] = chroma(pair, y);
      row[pair * 4 + 1] = u;
      row[pair * 4 + 3] = v;
    }
  }
  return picture;
}

// Luma 0 to 255 from left to right (`width` 256 shows each once), no colour.
inline YuyvPicture greyRamp(int width, int height) {
  return makeYuyv(
      "grey ramp", width, height,
      [=](int x, int) { return static_cast<std::uint8_t>(x * 256 / width); },
      [](int, int) { return std::pair<std::uint8_t, std::uint8_t>(128, 128); });
}

// A uniform picture of one colour, encoded from RGB (0 to 1 each) as a webcam does: studio range
// (luma 16 to 235), or full range.
inline YuyvPicture uniformYuyv(std::string name, int width, int height, double r, double g,
                               double b, bool fullRange) {
  auto byte = [](double value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value + 0.5);
  };
  double y = 0;
  double u = 0;
  double v = 0;
  if (fullRange) {
    y = 255 * (0.299 * r + 0.587 * g + 0.114 * b);
    u = 128 + 255 * (-0.168736 * r - 0.331264 * g + 0.5 * b);
    v = 128 + 255 * (0.5 * r - 0.418688 * g - 0.081312 * b);
  } else {
    y = 16 + 65.481 * r + 128.553 * g + 24.966 * b;
    u = 128 - 37.797 * r - 74.203 * g + 112 * b;
    v = 128 + 112 * r - 93.786 * g - 18.214 * b;
  }
  const std::uint8_t luma = byte(y);
  const std::pair<std::uint8_t, std::uint8_t> chroma{byte(u), byte(v)};
  return makeYuyv(
      std::move(name), width, height, [&](int, int) { return luma; },
      [&](int, int) { return chroma; });
}

// Luma in [lumaLow, lumaHigh] and chroma within `chromaNoise` of neutral, at random.
inline YuyvPicture noisyYuyv(std::string name, int width, int height, int lumaLow, int lumaHigh,
                             int chromaNoise, unsigned seed, std::size_t bytesPerRow = 0) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> luma(lumaLow, lumaHigh);
  std::uniform_int_distribution<int> chroma(128 - chromaNoise, 128 + chromaNoise);
  return makeYuyv(
      std::move(name), width, height,
      [&](int, int) { return static_cast<std::uint8_t>(luma(random)); },
      [&](int, int) {
        return std::pair<std::uint8_t, std::uint8_t>(static_cast<std::uint8_t>(chroma(random)),
                                                     static_cast<std::uint8_t>(chroma(random)));
      },
      bytesPerRow);
}

// What a webcam records that matters to the brightness: a grey ramp, the saturated primaries and
// secondaries in studio and full range, white, clipped whites with chroma noise.
inline std::vector<YuyvPicture> recordedPictures(int width, int height) {
  std::vector<YuyvPicture> pictures = {greyRamp(width, height)};
  const struct {
    const char* name;
    double r, g, b;
  } colours[] = {{"red", 1, 0, 0},  {"green", 0, 1, 0},   {"blue", 0, 0, 1}, {"yellow", 1, 1, 0},
                 {"cyan", 0, 1, 1}, {"magenta", 1, 0, 1}, {"white", 1, 1, 1}};
  for (const auto& colour : colours) {
    for (const bool fullRange : {false, true}) {
      pictures.push_back(
          uniformYuyv(std::string(colour.name) + (fullRange ? ", full range" : ", studio range"),
                      width, height, colour.r, colour.g, colour.b, fullRange));
    }
  }
  pictures.push_back(noisyYuyv("clipped whites", width, height, 235, 255, 12, 1));
  pictures.push_back(noisyYuyv("clipped whites about 250", width, height, 246, 255, 16, 2));
  return pictures;
}

// The frames a camera that gives YUYV delivers of the picture.
inline platform::media::VideoFrame yuyvFrame(const YuyvPicture& picture) {
  platform::media::PictureBuffer buffer(picture.bytes.size());
  if (!picture.bytes.empty())
    std::memcpy(buffer.data(), picture.bytes.data(), picture.bytes.size());
  platform::media::VideoFrame frame{picture.width, picture.height, nullptr, 0};
  frame.yuyv = std::move(buffer);
  frame.yuyvBytesPerRow = picture.bytesPerRow;
  return frame;
}

}  // namespace sentrova::testing
