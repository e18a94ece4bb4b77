#pragma once
// A frame's colour channels added up over its pixels, each value times the pixel's alpha (0 to
// 255): the sums of the frame drawn as an RGBA bitmap, without drawing one. An RGBA frame adds up
// its own bytes; a YUYV frame counts as the RGB that libv4l's conversion makes of it (the picture
// the Linux camera delivered before it handed over YUYV), opaque.

#include <cstdint>
#include <optional>

#include "platform/media/Camera.h"

namespace platform::media {

struct ChannelSums {
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
  bool operator==(const ChannelSums&) const = default;
};

// Absent when the frame has no picture or fewer bytes than its size says.
std::optional<ChannelSums> alphaWeightedSums(const VideoFrame& frame);

// The RGB of one YUYV pixel as libv4l's conversion makes it (full-range luma, its integer
// chroma weights, clipped to 0-255); `u` and `v` are the chroma of the pixel's pair.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};
Rgb rgbFromYuv(std::uint8_t y, std::uint8_t u, std::uint8_t v);

}  // namespace platform::media
