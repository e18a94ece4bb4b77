/*
 * Turns frames of samples into the features the model defines. The constructor records where each
 * mel filter row is non-zero and builds one FFTW real-to-complex plan over buffers the extractor
 * owns. computeFrame windows a frame into that input buffer, runs the plan, squares the spectrum
 * into power_ and sums each filter over its span into a log energy. For a tonal model, tonal()
 * then reads the same power_ to add four values. It carries the last pitch from one frame to the
 * next, and compute() clears that with reset() before each window.
 */
#include "platform/media/LogMelExtractor.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform::media {

namespace {

// FFTW's planner is not thread-safe; executing a plan is. A plain mutex, not a Guarded: it
// serialises calls into the planner and guards no value of ours.
std::mutex& plannerMutex() {
  // Never deleted, so the mutex is still there for an extractor destroyed at exit.
  static auto* m = new std::mutex;
  return *m;
}

}  // namespace

LogMelExtractor::LogMelExtractor(std::shared_ptr<const SoundClassifierModel> model)
    : model_(std::move(model)),
      power_(std::size_t(model_->frame() / 2 + 1)),
      cumulative_(power_.size() + 1, 0.0) {
  int n = model_->frame();
  const int bins = n / 2 + 1;
  const float* bank = model_->melFilterbank().data();
  for (int m = 0; m < model_->mels(); ++m) {
    const float* row = bank + std::size_t(m) * bins;
    // Example: with 10 bins and a row that is zero in bins 0-2 and 9, the span is [3, 9). An
    // all-zero row ends with first == last == bins, an empty span.
    int first = 0, last = bins;
    while (first < bins && row[first] == 0.0f) ++first;
    while (last > first && row[last - 1] == 0.0f) --last;
    spans_.emplace_back(first, last);
  }
  // Allocation and planning both go through the planner, so they are serialised with every other
  // extractor's.
  std::lock_guard lock(plannerMutex());
  in_ = fftwf_alloc_real(std::size_t(n));
  auto* spectrum = fftwf_alloc_complex(std::size_t(n / 2 + 1));
  spectrum_ = spectrum;
  // FFTW_ESTIMATE plans without running transforms on the arrays, so in_ need not hold samples
  // yet.
  plan_ = fftwf_plan_dft_r2c_1d(n, in_, spectrum, FFTW_ESTIMATE);
}

LogMelExtractor::~LogMelExtractor() {
  // Destroying a plan is a planner call too.
  std::lock_guard lock(plannerMutex());
  fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
  fftwf_free(spectrum_);
  fftwf_free(in_);
}

void LogMelExtractor::compute(const float* window, float* out) {
  // The window's first frame has no frame before it, so its pitch change is 0.
  reset();
  const std::size_t width = std::size_t(model_->featuresPerFrame());
  for (int t = 0; t < model_->frameCount(); ++t) {
    // Frames start frameHop samples apart; each output row is featuresPerFrame wide: the mel
    // values, then the tonal ones.
    computeFrame(window + std::size_t(t) * model_->frameHop(), out + std::size_t(t) * width);
  }
}

void LogMelExtractor::computeFrame(const float* frame, float* out) {
  const int n = model_->frame();
  const int bins = n / 2 + 1;
  const int mels = model_->mels();
  const float* hann = model_->analysisWindow().data();
  const float* bank = model_->melFilterbank().data();
  auto* spectrum = static_cast<fftwf_complex*>(spectrum_);
  for (int i = 0; i < n; ++i) in_[i] = frame[i] * hann[i];
  fftwf_execute(static_cast<fftwf_plan>(plan_));
  for (int k = 0; k < bins; ++k) {
    // Squared magnitude of each bin: a frame of 512 samples gives 257 bins.
    power_[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
  }
  for (int m = 0; m < mels; ++m) {
    const float* row = bank + std::size_t(m) * bins;
    float energy = 0;
    // Bins outside the span have zero weight, so skipping them leaves the sum unchanged.
    for (int k = spans_[m].first; k < spans_[m].second; ++k) energy += row[k] * power_[k];
    // logFloor keeps the log finite when a filter's energy is zero.
    out[m] = std::log(energy + model_->logFloor());
  }
  if (model_->tonal()) tonal(out + mels);
}

void LogMelExtractor::tonal(float* out) {
  const auto& m = *model_;
  const int bins = int(power_.size());
  for (int k = 0; k < bins; ++k) cumulative_[k + 1] = cumulative_[k] + double(power_[k]);
  const double floor = double(m.logFloor());
  int peak = m.tonalLowBin();
  for (int k = peak + 1; k <= m.tonalHighBin(); ++k) {
    // The strongest bin in [tonalLowBin, tonalHighBin]; on a tie the lower bin stays, since only a
    // strictly larger power moves it.
    if (power_[k] > power_[peak]) peak = k;
  }
  // Power of the bins within the half width of `centre` that exist.
  auto around = [&](int centre) {
    // Clamping to [0, bins] drops bins that do not exist: with half width 2 and centre 1, a = 0
    // and b = 4, bins 0 to 3.
    const int a = std::clamp(centre - m.tonalHalfWidth(), 0, bins);
    const int b = std::clamp(centre + m.tonalHalfWidth() + 1, 0, bins);
    return cumulative_[b] - cumulative_[a];
  };
  const double own = around(peak);
  const double span = cumulative_[m.tonalSpanHighBin() + 1] - cumulative_[m.tonalSpanLowBin()];
  // Reads the bins beside the peak, so the model's tonal range must start at bin 1 or above and
  // end two bins below the top.
  const double left = std::log(double(power_[peak - 1]) + floor);
  const double mid = std::log(double(power_[peak]) + floor);
  const double right = std::log(double(power_[peak + 1]) + floor);
  const double curve = left - 2 * mid + right;
  // Vertex of the parabola through the three log powers, used only when it is a maximum (curve <
  // 0) and clamped to half a bin. Example: left 1, mid 3, right 2 gives curve -3 and shift +1/6.
  const double shift = curve < 0 ? std::clamp(0.5 * (left - right) / curve, -0.5, 0.5) : 0.0;
  // Bin frequency in kHz on a log2 scale. Example: bin 20 at 16000 Hz with 512-sample frames is
  // 625 Hz, so the pitch is log2(0.625), about -0.68.
  const double pitch = std::log2((peak + shift) * m.sampleRate() / m.frame() / 1000.0);
  out[0] = float(std::log((own + floor) / (span + floor)));
  out[1] = float(pitch);
  // The second-harmonic ratio is taken only when the window around 2 * peak starts inside the
  // spectrum; otherwise it is 0.
  out[2] = 2 * peak - m.tonalHalfWidth() < bins
               ? float(std::log((around(2 * peak) + floor) / (own + floor)))
               : 0.0f;
  // Change of pitch in octaves, capped at 1.
  out[3] = hasPitch_ ? float(std::min(std::abs(pitch - pitch_), 1.0)) : 0.0f;
  pitch_ = pitch;
  hasPitch_ = true;
}

}  // namespace platform::media
