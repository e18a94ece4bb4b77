#pragma once
// A decoded sound file: mono float samples at the output rate. Files are decoded once and kept,
// so that playing the same file again starts without decoding.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::media {

class AudioFile {
 public:
  static constexpr int kSampleRate = 44100;  // every decoded file is converted to this rate

  // Decodes an mp3 file (any rate, mono or stereo), or says what went wrong.
  static foundation::Result<std::shared_ptr<const AudioFile>> load(
      const std::filesystem::path& file);

  const std::filesystem::path& path() const { return path_; }
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frames() const { return samples_.size(); }
  double duration() const { return static_cast<double>(samples_.size()) / kSampleRate; }

  AudioFile(std::filesystem::path path, std::vector<float> samples)
      : path_(std::move(path)), samples_(std::move(samples)) {}

 private:
  std::filesystem::path path_;
  std::vector<float> samples_;
};

}  // namespace platform::media
