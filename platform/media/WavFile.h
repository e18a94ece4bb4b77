#pragma once
// Reading and writing WAV files: 8/16/24/32-bit integer PCM and 32/64-bit float, any number of
// channels. Samples come out as float in [-1, 1], interleaved.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::media {

struct WavFile {
  double sampleRate = 0;
  std::uint32_t channelCount = 0;
  std::vector<float> samples;  // interleaved

  std::size_t frameCount() const { return channelCount ? samples.size() / channelCount : 0; }

  // A file larger than this is refused unread: about 23 minutes of 48 kHz stereo 16-bit sound,
  // which takes twice that as samples.
  static constexpr std::size_t kMaxFileBytes = 256u << 20;

  // Fails with a readable reason when the file cannot be read, is not a regular file of at most
  // kMaxFileBytes or is not a WAV file.
  static foundation::Result<WavFile> read(const std::string& path);
  // 16-bit PCM.
  foundation::Result<void> write16(const std::string& path) const;
};

}  // namespace platform::media
