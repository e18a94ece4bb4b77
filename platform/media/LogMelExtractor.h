#pragma once
// The log-mel features of one analysis window, as a SoundClassifierModel defines them, computed
// with FFTW (single precision). One extractor per thread of use: it owns its buffers and plan.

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

  // `window` holds model->window() samples; `out` gets frameCount() x mels() values.
  void compute(const float* window, float* out);

 private:
  std::shared_ptr<const SoundClassifierModel> model_;
  float* in_ = nullptr;
  void* spectrum_ = nullptr;  // fftwf_complex[frame / 2 + 1]
  void* plan_ = nullptr;      // fftwf_plan
  std::vector<float> power_;
  // The non-zero span of each mel filter, [first, last) in bins.
  std::vector<std::pair<int, int>> spans_;
};

}  // namespace platform::media
