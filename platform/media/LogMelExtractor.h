#pragma once
// The frame features of a stream, as a SoundClassifierModel defines them (log-mel energies, then
// its tonal features), computed with FFTW (single precision). One extractor per stream and thread
// of use: it owns its buffers and plan, and remembers the pitch of the last frame it computed.

#include <memory>
#include <utility>
#include <vector>

#include "platform/media/SoundClassifierModel.h"

namespace platform::media {

class LogMelExtractor {
 public:
  explicit LogMelExtractor(std::shared_ptr<const SoundClassifierModel> model);
  ~LogMelExtractor();
  LogMelExtractor(const LogMelExtractor&) = delete;
  LogMelExtractor& operator=(const LogMelExtractor&) = delete;

  // The next frame of the stream: `frame` holds model->frame() samples, `out` gets
  // featuresPerFrame() values. Its pitch continuity is measured from the frame before.
  void computeFrame(const float* frame, float* out);
  // The next frame is the first of a stream (no frame before it).
  void reset() { hasPitch_ = false; }

  // The frames of one window taken as a stream of its own: `window` holds model->window()
  // samples, `out` gets frameCount() x featuresPerFrame() values.
  void compute(const float* window, float* out);

 private:
  void tonal(float* out);

  std::shared_ptr<const SoundClassifierModel> model_;
  float* in_ = nullptr;
  void* spectrum_ = nullptr;  // fftwf_complex[frame / 2 + 1]
  void* plan_ = nullptr;      // fftwf_plan
  std::vector<float> power_;
  std::vector<double> cumulative_;  // cumulative_[k] = power of bins below k
  // The non-zero span of each mel filter, [first, last) in bins.
  std::vector<std::pair<int, int>> spans_;
  bool hasPitch_ = false;
  double pitch_ = 0;
};

}  // namespace platform::media
