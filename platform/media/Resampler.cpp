#include "platform/media/Resampler.h"

#include <cmath>
#include <numeric>

#include "platform/foundation/Check.h"
#include "platform/media/Silence.h"

namespace platform::media {

namespace {

constexpr int kZeroCrossings = 8;
constexpr int kMaxPhases = 1024;
constexpr double kPi = 3.14159265358979323846;

double blackman(double x) {  // x in [-1, 1]
  return 0.42 + 0.5 * std::cos(kPi * x) + 0.08 * std::cos(2 * kPi * x);
}

}  // namespace

Resampler::Resampler(double inputRate, double outputRate) {
  auto in = std::int64_t(std::llround(inputRate));
  auto out = std::int64_t(std::llround(outputRate));
  SENTROVA_CHECK(in > 0 && out > 0, "Resampler: sample rates must be positive");
  std::int64_t g = std::gcd(in, out);
  up_ = out / g;
  down_ = in / g;
  if (isPassThrough()) return;
  double cutoff = 0.5 * std::min(1.0, double(up_) / double(down_)) * 0.94;  // cycles per input
  half_ = int(std::ceil(kZeroCrossings / (2.0 * cutoff)));
  phases_ = int(std::min<std::int64_t>(up_, kMaxPhases));
  table_.resize(std::size_t(phases_) * 2 * half_);
  for (int p = 0; p < phases_; ++p) {
    double frac = double(p) / phases_;
    double sum = 0;
    for (int k = 0; k < 2 * half_; ++k) {
      double x = double(k - half_ + 1) - frac;  // distance from the output instant
      double s = x == 0 ? 1.0 : std::sin(2 * kPi * cutoff * x) / (2 * kPi * cutoff * x);
      double w = std::abs(x) >= half_ ? 0.0 : blackman(x / half_);
      double h = 2 * cutoff * s * w;
      table_[std::size_t(p) * 2 * half_ + k] = float(h);
      sum += h;
    }
    // Unity gain at DC for every phase.
    for (int k = 0; k < 2 * half_; ++k) table_[std::size_t(p) * 2 * half_ + k] /= float(sum);
  }
}

void Resampler::process(const float* input, std::size_t count, std::vector<float>& out) {
  if (isPassThrough()) {
    out.insert(out.end(), input, input + count);
    return;
  }
  // Where the run of silence that ends the input starts, so that outputs made of silence alone
  // (a muted or quiet microphone) are not summed; they would sum to exactly zero.
  if (!allZero(input, count)) {
    for (std::size_t i = count; i-- > 0;) {
      if (input[i] != 0.0f) {
        silentFrom_ = base_ + std::int64_t(history_.size() + i + 1);
        break;
      }
    }
  }
  history_.insert(history_.end(), input, input + count);
  std::int64_t available = base_ + std::int64_t(history_.size());
  for (;;) {
    std::int64_t num = next_ * down_;
    std::int64_t center = num / up_;  // input sample at or before the output instant
    std::int64_t first = center - half_ + 1;
    if (center + half_ >= available) break;
    if (first >= silentFrom_) {
      // This output and every one after it that the input determines see silence alone: the
      // outputs up to the first whose filter reaches past the input, all at once.
      const std::int64_t end = ((available - half_) * up_ + down_ - 1) / down_;
      out.resize(out.size() + std::size_t(end - next_), 0.0f);
      next_ = end;
      break;
    }
    int phase = int((num % up_) * phases_ / up_);
    const float* taps = &table_[std::size_t(phase) * 2 * half_];
    float acc = 0;
    if (first >= base_) {
      const float* samples = &history_[std::size_t(first - base_)];
      for (int k = 0; k < 2 * half_; ++k) acc += samples[k] * taps[k];
    } else {
      for (int k = 0; k < 2 * half_; ++k) {
        std::int64_t i = first + k;
        if (i >= base_) acc += history_[std::size_t(i - base_)] * taps[k];  // before 0: silence
      }
    }
    out.push_back(acc);
    ++next_;
  }
  // Drop input that no future output needs.
  std::int64_t keepFrom = (next_ * down_) / up_ - half_ + 1;
  if (keepFrom > base_) {
    auto drop =
        std::size_t(std::min<std::int64_t>(keepFrom - base_, std::int64_t(history_.size())));
    history_.erase(history_.begin(), history_.begin() + std::ptrdiff_t(drop));
    base_ += std::int64_t(drop);
  }
}

}  // namespace platform::media
