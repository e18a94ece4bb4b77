#pragma once
// Streaming sample-rate conversion of one channel by a windowed-sinc filter (polyphase table),
// band-limited below the lower of the two Nyquist frequencies. Equal rates pass samples through
// unchanged. Output lags the input by the filter's half length.

#include <cstdint>
#include <vector>

namespace platform::media {

class Resampler {
 public:
  // Both rates must be positive (rounded to whole hertz).
  Resampler(double inputRate, double outputRate);

  // Appends every output sample that the input so far determines to `out`.
  void process(const float* input, std::size_t count, std::vector<float>& out);

  bool isPassThrough() const { return up_ == down_; }

 private:
  std::int64_t up_ = 1;  // output samples per `down_` input samples
  std::int64_t down_ = 1;
  int half_ = 0;  // filter half length, in input samples
  int phases_ = 0;
  std::vector<float> table_;    // phases_ rows of 2 * half_ taps
  std::vector<float> history_;  // input not yet consumed, starting at absolute index base_
  std::int64_t base_ = 0;
  std::int64_t next_ = 0;        // index of the next output sample
  std::int64_t silentFrom_ = 0;  // every input sample from here on is zero
};

}  // namespace platform::media
