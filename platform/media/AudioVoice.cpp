/*
 * Mixes one decoded file into an output block, counting plays against the loop count, and reports
 * the end once. The play position and the count of plays done change only in render, on the render
 * thread. Cancelling, ending, the volume and the first-sample time are atomics, so other threads
 * can read and set them.
 */
#include "platform/media/AudioVoice.h"

#include <limits>

namespace platform::media {

AudioVoice::AudioVoice(std::shared_ptr<const AudioFile> file, int numberOfLoops, float volume,
                       std::function<void()> onEnd)
    : file_(std::move(file)), loops_(numberOfLoops), volume_(volume), onEnd_(std::move(onEnd)) {}

bool AudioVoice::render(float* out, std::size_t frames) {
  const auto& samples = file_->samples();
  const float gain = volume_.load();
  std::size_t written = 0;
  while (written < frames && !cancelled_.load(std::memory_order_relaxed)) {
    if (position_ >= samples.size()) {
      ++playsDone_;
      position_ = 0;
      // A play ends each time the position wraps. With loops_ = 1, the second wrap makes
      // playsDone_ 2 > 1, so render stops. A negative loops_ never stops here.
      if (loops_ >= 0 && playsDone_ > loops_) return false;
    }
    const std::size_t n = std::min(frames - written, samples.size() - position_);
    const float* src = samples.data() + position_;
    for (std::size_t i = 0; i < n; ++i) out[written + i] += src[i] * gain;
    written += n;
    position_ += n;
  }
  // With loops_ = 0, a 100-sample file and frames = 100, the loop exits with the position at 100.
  // Ending here avoids a further block that writes nothing.
  if (position_ >= samples.size() && loops_ >= 0 && playsDone_ + 1 > loops_) {
    // The last play ended exactly at the end of this block.
    playsDone_ = loops_ + 1;
    return false;
  }
  return !cancelled_.load(std::memory_order_relaxed);
}

void AudioVoice::finish() {
  // The exchange lets only the first caller through, even when calls race. A cancelled voice never
  // runs onEnd_.
  if (cancelled_.load() || ended_.exchange(true)) return;
  if (onEnd_) onEnd_();
}

void AudioVoice::cancel() { cancelled_.store(true); }

double AudioVoice::totalDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return file_->duration() * (loops_ + 1);
}

void AudioVoice::markFirstSample(double now) {
  double expected = -1.0;
  // Only the first call sets the time, because -1 matches nothing but the initial value.
  firstSample_.compare_exchange_strong(expected, now);
}

}  // namespace platform::media
