#pragma once
// One sound handed to an audio output: a decoded file played a number of times in a row. The
// output's thread renders it; the end (every play done) is reported once through `onEnd`, on
// that thread. A cancelled voice renders nothing more and never reports an end.

#include <atomic>
#include <functional>
#include <memory>

#include "platform/media/AudioFile.h"

namespace platform::media {

class AudioVoice {
 public:
  // numberOfLoops: plays after the first (0 = once); negative = until cancelled.
  AudioVoice(std::shared_ptr<const AudioFile> file, int numberOfLoops, float volume,
             std::function<void()> onEnd);

  // Adds up to `frames` samples to `out`. Returns false once every play is done (the caller
  // then reports the end with finish()). Only the output's render thread calls this.
  bool render(float* out, std::size_t frames);
  void finish();  // reports the end, once, unless cancelled
  void cancel();
  bool isCancelled() const { return cancelled_.load(); }

  void setVolume(float volume) { volume_.store(volume); }
  float volume() const { return volume_.load(); }
  const AudioFile& file() const { return *file_; }
  int numberOfLoops() const { return loops_; }
  double totalDuration() const;  // of every play; infinity when looping until cancelled

  // Monotonic time (platform clock) at which the first sample was handed to the output, or a
  // negative value before that.
  double firstSampleTime() const { return firstSample_.load(); }
  void markFirstSample(double now);

 private:
  std::shared_ptr<const AudioFile> file_;
  int loops_;
  std::atomic<float> volume_;
  std::function<void()> onEnd_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> ended_{false};
  std::atomic<double> firstSample_{-1.0};
  std::size_t position_ = 0;  // render thread only
  int playsDone_ = 0;         // render thread only
};

}  // namespace platform::media
