#include "platform/media/LogMelExtractor.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>

namespace platform::media {

namespace {

// FFTW's planner is not thread-safe; executing a plan is. A plain mutex, not a Guarded: it
// serialises calls into the planner and guards no value of ours.
std::mutex& plannerMutex() {
  static auto* m = new std::mutex;
  return *m;
}

}  // namespace

LogMelExtractor::LogMelExtractor(std::shared_ptr<const SoundClassifierModel> model)
    : model_(std::move(model)), power_(std::size_t(model_->frame() / 2 + 1)) {
  int n = model_->frame();
  const int bins = n / 2 + 1;
  const float* bank = model_->melFilterbank().data();
  for (int m = 0; m < model_->mels(); ++m) {
    const float* row = bank + std::size_t(m) * bins;
    int first = 0, last = bins;
    while (first < bins && row[first] == 0.0f) ++first;
    while (last > first && row[last - 1] == 0.0f) --last;
    spans_.emplace_back(first, last);
  }
  std::lock_guard lock(plannerMutex());
  in_ = fftwf_alloc_real(std::size_t(n));
  auto* spectrum = fftwf_alloc_complex(std::size_t(n / 2 + 1));
  spectrum_ = spectrum;
  plan_ = fftwf_plan_dft_r2c_1d(n, in_, spectrum, FFTW_ESTIMATE);
}

LogMelExtractor::~LogMelExtractor() {
  std::lock_guard lock(plannerMutex());
  fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
  fftwf_free(spectrum_);
  fftwf_free(in_);
}

void LogMelExtractor::compute(const float* window, float* out) {
  const int n = model_->frame();
  const int bins = n / 2 + 1;
  const int mels = model_->mels();
  const float* hann = model_->analysisWindow().data();
  const float* bank = model_->melFilterbank().data();
  auto* spectrum = static_cast<fftwf_complex*>(spectrum_);
  for (int t = 0; t < model_->frameCount(); ++t) {
    const float* frame = window + std::size_t(t) * model_->frameHop();
    for (int i = 0; i < n; ++i) in_[i] = frame[i] * hann[i];
    fftwf_execute(static_cast<fftwf_plan>(plan_));
    for (int k = 0; k < bins; ++k) {
      power_[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
    }
    for (int m = 0; m < mels; ++m) {
      const float* row = bank + std::size_t(m) * bins;
      float energy = 0;
      for (int k = spans_[m].first; k < spans_[m].second; ++k) energy += row[k] * power_[k];
      out[std::size_t(t) * mels + m] = std::log(energy + model_->logFloor());
    }
  }
}

}  // namespace platform::media
