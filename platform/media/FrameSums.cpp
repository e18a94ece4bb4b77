#include "platform/media/FrameSums.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::media {

namespace {

// Pixels added up at a time: 65,536 products of two bytes fit 32-bit sums, and a run of pixels
// that turns out not to be opaque is added again no more than this.
constexpr std::size_t kRun = 4096;

std::uint8_t clip(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Any alpha: each channel times its pixel's alpha, in 32-bit sums that the compiler adds in
// vector lanes.
void addWeighted(const std::uint8_t* p, std::size_t pixels, ChannelSums& sums) {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* px = p + i * 4;
    const std::uint32_t alpha = px[3];
    red += px[0] * alpha;
    green += px[1] * alpha;
    blue += px[2] * alpha;
  }
  sums.red += red;
  sums.green += green;
  sums.blue += blue;
}

// Plain byte sums of each channel, alpha included.
struct ByteSums {
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
  std::uint64_t alpha = 0;
};

// Vector steps added up in 16-bit lanes before they are widened: 256 bytes of at most 255 fit.
constexpr std::size_t kStepsPer16Bits = 256;

// Whole vectors of pixels at a time (Lanes16 holds `kPixels` pixels as 16-bit lanes, Lanes32 the
// same bytes as 32-bit lanes): red and blue in the 16-bit lanes of one sum, green and alpha in
// the other's, widened to 32-bit lanes every 256 steps. Pixels past the last whole vector are
// left to the caller.
template <class Lanes16, class Lanes32>
[[gnu::always_inline]] inline void addBytesIn(const std::uint8_t* p, std::size_t& i,
                                              std::size_t pixels, ByteSums& sums) {
  constexpr std::size_t kPixels = sizeof(Lanes16) / 4;
  Lanes32 red{};
  Lanes32 green{};
  Lanes32 blue{};
  Lanes32 alpha{};
  while (i + kPixels <= pixels) {
    const std::size_t end =
        std::min(pixels - (pixels - i) % kPixels, i + kPixels * kStepsPer16Bits);
    Lanes16 redBlue{};
    Lanes16 greenAlpha{};
    for (; i < end; i += kPixels) {
      Lanes16 v;
      std::memcpy(&v, p + i * 4, sizeof v);  // (red | green << 8), (blue | alpha << 8), ...
      redBlue += v & 0x00FF;
      greenAlpha += v >> 8;
    }
    Lanes32 wideRedBlue;
    Lanes32 wideGreenAlpha;
    std::memcpy(&wideRedBlue, &redBlue, sizeof redBlue);
    std::memcpy(&wideGreenAlpha, &greenAlpha, sizeof greenAlpha);
    red += wideRedBlue & 0xFFFF;
    blue += wideRedBlue >> 16;
    green += wideGreenAlpha & 0xFFFF;
    alpha += wideGreenAlpha >> 16;
  }
  for (std::size_t lane = 0; lane < sizeof(Lanes32) / 4; ++lane) {
    sums.red += red[lane];
    sums.green += green[lane];
    sums.blue += blue[lane];
    sums.alpha += alpha[lane];
  }
}

using Lanes16x8 = std::uint16_t __attribute__((vector_size(16)));
using Lanes32x4 = std::uint32_t __attribute__((vector_size(16)));

#if defined(__x86_64__)
using Lanes16x16 = std::uint16_t __attribute__((vector_size(32)));
using Lanes32x8 = std::uint32_t __attribute__((vector_size(32)));

// Eight pixels at a time, on processors that have AVX2.
__attribute__((target("avx2"))) void addBytesAvx2(const std::uint8_t* p, std::size_t& i,
                                                  std::size_t pixels, ByteSums& sums) {
  addBytesIn<Lanes16x16, Lanes32x8>(p, i, pixels, sums);
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Four pixels at a time (eight where the processor has AVX2).
void addBytes(const std::uint8_t* p, std::size_t& i, std::size_t pixels, ByteSums& sums) {
#if defined(__x86_64__)
  if (hasAvx2()) addBytesAvx2(p, i, pixels, sums);
#endif
  addBytesIn<Lanes16x8, Lanes32x4>(p, i, pixels, sums);
}

// Opaque pixels, where each product is 255 times the byte: the bytes are added up as they are,
// several pixels at a time, and the alphas tell whether every pixel was opaque (they add up to
// 255 each only if each is 255). False, with `sums` untouched, when a pixel is not opaque.
bool addOpaque(const std::uint8_t* p, std::size_t pixels, ChannelSums& sums) {
  ByteSums bytes;
  std::size_t i = 0;
  addBytes(p, i, pixels, bytes);
  for (; i < pixels; ++i) {
    const std::uint8_t* px = p + i * 4;
    bytes.red += px[0];
    bytes.green += px[1];
    bytes.blue += px[2];
    bytes.alpha += px[3];
  }
  if (bytes.alpha != 255 * static_cast<std::uint64_t>(pixels)) return false;
  sums.red += 255 * bytes.red;
  sums.green += 255 * bytes.green;
  sums.blue += 255 * bytes.blue;
  return true;
}

std::optional<ChannelSums> rgbaSums(const VideoFrame& frame) {
  const std::size_t pixels =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  if (frame.rgba->size() < pixels * 4) return std::nullopt;
  ChannelSums sums;
  const std::uint8_t* p = frame.rgba->data();
  for (std::size_t i = 0; i < pixels; i += kRun) {
    const std::size_t run = std::min(kRun, pixels - i);
    const std::uint8_t* first = p + i * 4;
    // A run that starts or ends translucent is not tried as opaque.
    const bool maybeOpaque = first[3] == 255 && first[(run - 1) * 4 + 3] == 255;
    if (!maybeOpaque || !addOpaque(first, run, sums)) addWeighted(first, run, sums);
  }
  return sums;
}

// One row of YUYV pixels as libv4l's conversion would make them: plain sums of the clipped red,
// green and blue.
void addYuyvRow(const std::uint8_t* row, int width, ChannelSums& sums) {
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
  int x = 0;
#if defined(__SSE2__)
  // Eight pixels at a time in 16-bit lanes; packing to bytes clips to 0-255.
  const __m128i zero = _mm_setzero_si128();
  const __m128i lumaBytes = _mm_set1_epi16(0x00FF);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i blueWeight = _mm_set1_epi16(129);
  __m128i redGreenLanes = zero;
  __m128i blueLanes = zero;
  for (; x + 8 <= width; x += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 2));
    const __m128i y = _mm_and_si128(v, lumaBytes);
    const __m128i chroma = _mm_srli_epi16(v, 8);  // U V U V ... of the four pairs
    const __m128i u =
        _mm_sub_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(chroma, _MM_SHUFFLE(2, 2, 0, 0)),
                                          _MM_SHUFFLE(2, 2, 0, 0)),
                      half);
    const __m128i vv =
        _mm_sub_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(chroma, _MM_SHUFFLE(3, 3, 1, 1)),
                                          _MM_SHUFFLE(3, 3, 1, 1)),
                      half);
    const __m128i v3 = _mm_add_epi16(vv, _mm_add_epi16(vv, vv));
    const __m128i u3 = _mm_add_epi16(u, _mm_add_epi16(u, u));
    const __m128i r = _mm_add_epi16(y, _mm_srai_epi16(v3, 1));
    const __m128i g = _mm_sub_epi16(y, _mm_srai_epi16(_mm_add_epi16(u3, _mm_add_epi16(v3, v3)), 3));
    const __m128i b = _mm_add_epi16(y, _mm_srai_epi16(_mm_mullo_epi16(u, blueWeight), 6));
    redGreenLanes = _mm_add_epi64(redGreenLanes, _mm_sad_epu8(_mm_packus_epi16(r, g), zero));
    blueLanes = _mm_add_epi64(blueLanes, _mm_sad_epu8(_mm_packus_epi16(b, zero), zero));
  }
  red = static_cast<std::uint64_t>(_mm_cvtsi128_si64(redGreenLanes));
  green = static_cast<std::uint64_t>(
      _mm_cvtsi128_si64(_mm_unpackhi_epi64(redGreenLanes, redGreenLanes)));
  blue = static_cast<std::uint64_t>(_mm_cvtsi128_si64(blueLanes));
#endif
  for (; x < width; ++x) {
    const std::uint8_t* pair = row + (x / 2) * 4;
    const Rgb rgb = rgbFromYuv(row[x * 2], pair[1], pair[3]);
    red += rgb.red;
    green += rgb.green;
    blue += rgb.blue;
  }
  sums.red += 255 * red;
  sums.green += 255 * green;
  sums.blue += 255 * blue;
}

std::optional<ChannelSums> yuyvSums(const VideoFrame& frame) {
  // Whole pairs: an odd last pixel still has its pair's chroma.
  const std::size_t rowBytes = 4 * ((static_cast<std::size_t>(frame.width) + 1) / 2);
  const std::size_t rows = static_cast<std::size_t>(frame.height);
  if (frame.yuyvBytesPerRow < rowBytes ||
      frame.yuyv.size() < frame.yuyvBytesPerRow * (rows - 1) + rowBytes) {
    return std::nullopt;
  }
  ChannelSums sums;
  for (std::size_t row = 0; row < rows; ++row) {
    addYuyvRow(frame.yuyv.data() + row * frame.yuyvBytesPerRow, frame.width, sums);
  }
  return sums;
}

}  // namespace

Rgb rgbFromYuv(std::uint8_t y, std::uint8_t u, std::uint8_t v) {
  const int du = u - 128;
  const int dv = v - 128;
  return {clip(y + ((3 * dv) >> 1)), clip(y - ((3 * du + 6 * dv) >> 3)),
          clip(y + ((129 * du) >> 6))};
}

std::optional<ChannelSums> alphaWeightedSums(const VideoFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return std::nullopt;
  if (frame.rgba) return rgbaSums(frame);
  if (frame.yuyv) return yuyvSums(frame);
  return std::nullopt;
}

}  // namespace platform::media
