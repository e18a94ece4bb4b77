#pragma once
// Reading and writing WAV files: 8/16/24/32-bit integer PCM and 32/64-bit float, any number of
// channels. Samples come out as float in [-1, 1], interleaved.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::media {

class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WavFile {
  double sampleRate = 0;
  std::uint32_t channelCount = 0;
  std::vector<float> samples;  // interleaved

  std::size_t frameCount() const { return channelCount ? samples.size() / channelCount : 0; }

  // Throws WavError with a readable reason when the file cannot be read or is not a WAV file.
  static WavFile read(const std::string& path);
  // 16-bit PCM. Throws WavError when the file cannot be written.
  void write16(const std::string& path) const;
};

}  // namespace platform::media
