#pragma once
// A sound-classification model of our own format (".snsc"), written by tools/soundmodel.
//
// File layout (little-endian):
//   bytes 0-3   magic "SNSC"
//   bytes 4-7   format version, uint32 (2; version 1, without the checksum, is still read)
//   bytes 8-11  length N of the JSON header, uint32
//   N bytes     JSON header: "labels" (names, in output order), "sampleRate", "window" (samples per
//               analysis window), "hop" (samples between windows), "frame" (FFT length),
//               "frameHop", "mels", "logFloor", "context" (frames per first-layer position),
//               "tensors": [{"name", "shape"}...] in the order their data follows and
//               "tensorsCrc32": the CRC-32 (as zlib computes it) of all the tensor bytes below
//   then        float32 data of each tensor, row-major, nothing after the last one
// Tensors: "window" [frame] (analysis window of each frame), "melFilterbank" [mels, frame/2+1],
// "mean" and "std" [mels] (feature standardisation), "w1" [context*mels, h1], "b1" [h1],
// "w2" [h1, h2], "b2" [h2], "w3" [2*h2, h3], "b3" [h3], "w4" [h3, labels], "b4" [labels].
//
// Features of one window: frames of `frame` samples every `frameHop` samples, each multiplied by
// "window", power spectrum |FFT|^2, mel energies = melFilterbank x power, log(energy + logFloor).
// Network: standardise; each position r takes frames r..r+context-1 side by side,
// relu(x w1 + b1), relu(. w2 + b2); the maximum and the mean over positions, side by side;
// relu(. w3 + b3); logits = . w4 + b4; confidences = softmax(logits) (calibrated in training).

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::media {

class SoundClassifierModel {
 public:
  static constexpr std::uint32_t kFormatVersion = 2;

  // CRC-32 of `bytes` (the reflected 0xEDB88320 polynomial, as zlib and Python compute it).
  static std::uint32_t crc32(std::string_view bytes);

  // Fails with the reason when the file is missing, truncated, damaged (its tensors do not match
  // their checksum) or inconsistent. A version 1 file (no checksum) loads with a warning in the
  // log.
  static foundation::Result<std::shared_ptr<const SoundClassifierModel>> load(
      const std::string& path);
  static foundation::Result<std::shared_ptr<const SoundClassifierModel>> fromBytes(
      std::string_view bytes);

  const std::vector<std::string>& labels() const { return labels_; }
  int sampleRate() const { return sampleRate_; }
  int window() const { return window_; }
  int hop() const { return hop_; }
  int frame() const { return frame_; }
  int frameHop() const { return frameHop_; }
  int mels() const { return mels_; }
  int frameCount() const { return 1 + (window_ - frame_) / frameHop_; }
  float logFloor() const { return logFloor_; }

  const std::vector<float>& analysisWindow() const { return tensor("window"); }
  const std::vector<float>& melFilterbank() const { return tensor("melFilterbank"); }

  // Logits of one window's features (frameCount() x mels() values); `out` gets labels().size().
  void logits(const float* features, float* out) const;
  // Softmax of the logits, in label order.
  std::vector<double> confidences(const float* features) const;

 private:
  SoundClassifierModel() = default;
  const std::vector<float>& tensor(const std::string& name) const { return tensors_.at(name); }
  foundation::Result<void> validate();

  std::vector<std::string> labels_;
  int sampleRate_ = 0, window_ = 0, hop_ = 0, frame_ = 0, frameHop_ = 0, mels_ = 0, context_ = 0;
  int h1_ = 0, h2_ = 0, h3_ = 0;
  float logFloor_ = 0;
  std::map<std::string, std::vector<float>> tensors_;
  std::map<std::string, std::vector<std::int64_t>> shapes_;
};

}  // namespace platform::media
