#include "platform/media/NullAudioOutput.h"

#include <chrono>
#include <vector>

namespace platform::media {

NullAudioOutput::NullAudioOutput() : thread_([this] { run(); }) {}

NullAudioOutput::~NullAudioOutput() {
  {
    std::lock_guard lock(wakeMutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void NullAudioOutput::voiceAdded() {
  {
    std::lock_guard lock(wakeMutex_);
    pending_ = true;
  }
  wake_.notify_all();
}

void NullAudioOutput::run() {
  using clock = std::chrono::steady_clock;
  const auto block = std::chrono::duration_cast<clock::duration>(
      std::chrono::duration<double>(static_cast<double>(kBlockFrames) / AudioFile::kSampleRate));
  std::vector<float> buffer(kBlockFrames);
  for (;;) {
    {
      std::unique_lock lock(wakeMutex_);
      wake_.wait(lock, [&] { return quit_ || pending_ || activeVoices() > 0; });
      if (quit_) return;
      pending_ = false;
    }
    // Play blocks at the real rate while something plays; a new voice starts at once.
    auto next = clock::now();
    while (activeVoices() > 0) {
      mix(buffer.data(), buffer.size());
      next += block;
      std::unique_lock lock(wakeMutex_);
      if (wake_.wait_until(lock, next, [&] { return quit_ || pending_; })) {
        if (quit_) return;
        pending_ = false;
        next = clock::now();
      }
    }
  }
}

}  // namespace platform::media
