/*
 * Runs one thread that sleeps until a voice is added or one is active. It then mixes blocks of
 * kBlockFrames samples into a scratch buffer that nothing reads, pacing them against steady_clock
 * deadlines. voiceAdded() and the destructor wake the thread through wake_ and woken_.
 */
#include "platform/media/NullAudioOutput.h"

#include <chrono>
#include <vector>

namespace platform::media {

// thread_ is declared last, so wake_ and woken_ exist before run() starts.
NullAudioOutput::NullAudioOutput() : thread_([this] { run(); }) {}

NullAudioOutput::~NullAudioOutput() {
  // quit is set under the lock before notifying, so the thread cannot miss it between checking and
  // waiting.
  wake_.lock()->quit = true;
  woken_.notify_all();
  thread_.join();
}

void NullAudioOutput::voiceAdded() {
  wake_.lock()->pending = true;
  woken_.notify_all();
}

void NullAudioOutput::run() {
  using clock = std::chrono::steady_clock;
  // One block's duration, kBlockFrames over the sample rate: 256 frames at 44100 Hz is about 5.8
  // ms.
  const auto block = std::chrono::duration_cast<clock::duration>(
      std::chrono::duration<double>(static_cast<double>(kBlockFrames) / AudioFile::kSampleRate));
  std::vector<float> buffer(kBlockFrames);
  for (;;) {
    {
      auto wake = wake_.lock();
      wake.wait(woken_, [&](Wake& w) { return w.quit || w.pending || activeVoices() > 0; });
      if (wake->quit) return;
      wake->pending = false;
    }
    // Play blocks at the real rate while something plays; a new voice starts at once.
    auto next = clock::now();
    while (activeVoices() > 0) {
      mix(buffer.data(), buffer.size());
      next += block;
      auto wake = wake_.lock();
      // When a new voice wakes the thread before the deadline, the schedule restarts from now and
      // the next block is mixed at once.
      if (wake.waitUntil(woken_, next, [](Wake& w) { return w.quit || w.pending; })) {
        if (wake->quit) return;
        wake->pending = false;
        next = clock::now();
      }
    }
  }
}

}  // namespace platform::media
