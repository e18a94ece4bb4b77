#pragma once
// Whether samples are silent (every one zero, of either sign), looked at without a branch per
// sample so that the compiler vectorizes it: a muted or quiet microphone gives silent buffers
// all the time, and each one is looked at in full.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace platform::media {

inline bool allZero(const float* samples, std::size_t count) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < count; ++i) bits |= std::bit_cast<std::uint32_t>(samples[i]);
  return (bits & 0x7fffffffu) == 0;  // -0 is silent too
}

}  // namespace platform::media
