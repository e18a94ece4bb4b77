/*
 * Each float buffer keeps one zero-filled vector per channel, sized to the capacity; the frame
 * length starts at 0 and never exceeds the capacity.
 */
#include "platform/media/AudioPCMBuffer.h"

#include <algorithm>
#include <cstdio>

namespace platform::media {

foundation::Result<void> AudioFormat::checkSampleRate(double rate) {
  // Both bounds are inclusive; 4000 gives "the sample rate 4000 Hz is outside 8000 to 384000 Hz".
  if (rate >= kMinSampleRate && rate <= kMaxSampleRate) return {};
  char text[160];
  std::snprintf(text, sizeof text, "the sample rate %.0f Hz is outside %.0f to %.0f Hz", rate,
                kMinSampleRate, kMaxSampleRate);
  return foundation::Error{text};
}

AudioPCMBuffer::AudioPCMBuffer(AudioFormat format, std::uint32_t frameCapacity)
    : format_(format),
      capacity_(frameCapacity),
      channels_(format.channelCount, std::vector<float>(frameCapacity, 0.0f)) {}

// With a capacity of 512, a length of 1000 gives 512.
void AudioPCMBuffer::setFrameLength(std::uint32_t length) { length_ = std::min(length, capacity_); }

float* AudioPCMBuffer::channelData(std::uint32_t channel) {
  return channel < channels_.size() ? channels_[channel].data() : nullptr;
}

const float* AudioPCMBuffer::channelData(std::uint32_t channel) const {
  return channel < channels_.size() ? channels_[channel].data() : nullptr;
}

}  // namespace platform::media
