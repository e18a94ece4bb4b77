#pragma once
// Audio buffers as the audio engine hands them out: non-interleaved 32-bit float channels of one
// format, with the time at which their first frame was captured.

#include <cstdint>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::media {

// A stream format. A sample rate of 0 or no channel means "no usable input".
struct AudioFormat {
  // The sample rates audio is taken at; others are refused before anything is sized by them.
  static constexpr double kMinSampleRate = 8000;
  static constexpr double kMaxSampleRate = 384000;

  double sampleRate = 0;
  std::uint32_t channelCount = 0;

  bool isValid() const { return sampleRate > 0 && channelCount > 0; }
  // Succeeds for a rate audio is taken at; fails with "the sample rate ... is outside ..." else.
  static foundation::Result<void> checkSampleRate(double rate);
  bool operator==(const AudioFormat&) const = default;
};

// When a buffer's first frame was captured: its frame position in the stream and the host's
// monotonic clock in seconds.
struct AudioTime {
  std::int64_t sampleTime = 0;
  double hostTime = 0;
};

class AudioPCMBuffer {
 public:
  AudioPCMBuffer(AudioFormat format, std::uint32_t frameCapacity);

  const AudioFormat& format() const { return format_; }
  std::uint32_t frameCapacity() const { return capacity_; }
  std::uint32_t frameLength() const { return length_; }
  void setFrameLength(std::uint32_t length);  // clamped to the capacity

  // Channel data, or nullptr for a channel the buffer does not have.
  bool hasFloatChannelData() const { return !channels_.empty(); }
  float* channelData(std::uint32_t channel);
  const float* channelData(std::uint32_t channel) const;

 private:
  AudioFormat format_;
  std::uint32_t capacity_;
  std::uint32_t length_ = 0;
  std::vector<std::vector<float>> channels_;
};

}  // namespace platform::media
