/*
 * Keeps the process's current output in a BackendSlot that falls back to a null sink, and the
 * voice list that start(), stop() and mix() share under one lock; subclasses call mix() to fill
 * each block.
 */
#include "platform/media/AudioOutput.h"

#include <algorithm>

#include "platform/foundation/BackendSlot.h"
#include "platform/foundation/Clock.h"
#include "platform/media/AudioSession.h"
#include "platform/media/NullAudioOutput.h"

namespace platform::media {

namespace {
foundation::BackendSlot<AudioOutput>& slot() {
  static auto* slot = new foundation::BackendSlot<AudioOutput>(
      "Audio output", [] { return std::make_shared<NullAudioOutput>(); });
  return *slot;
}
}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::current() { return slot().get(); }

void AudioOutput::use(std::shared_ptr<AudioOutput> output) { slot().install(std::move(output)); }

void AudioOutput::start(std::shared_ptr<AudioVoice> voice) {
  voices_.lock()->push_back(std::move(voice));
  voiceAdded();
}

// Cancelled before it is removed; a voice that mix() already dropped is simply not found.
void AudioOutput::stop(const std::shared_ptr<AudioVoice>& voice) {
  voice->cancel();
  auto voices = voices_.lock();
  voices->erase(std::remove(voices->begin(), voices->end(), voice), voices->end());
}

std::size_t AudioOutput::activeVoices() const { return voices_.lock()->size(); }

void AudioOutput::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  std::vector<std::shared_ptr<AudioVoice>> ended;
  {
    auto voices = voices_.lock();
    if (voices->empty()) return;
    const double now = foundation::Clock::monotonic();
    for (auto& voice : *voices) {
      voice->markFirstSample(now);
      // A voice whose render returns false has played its last sample; it is collected and removed
      // after the loop, so the vector does not change while it is iterated.
      if (!voice->render(out, frames)) ended.push_back(voice);
    }
    for (auto& voice : ended) {
      voices->erase(std::remove(voices->begin(), voices->end(), voice), voices->end());
    }
  }
  if (!AudioSession::shared().allowsPlayback()) {
    // A session that records only silences playback; the sounds go on in silence.
    std::fill(out, out + frames, 0.0f);
  } else {
    // Several full-scale voices could sum past full scale: keep the output inside it.
    for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  // End reports go out after the lock is released and after the block's samples are final.
  for (auto& voice : ended) voice->finish();
}

}  // namespace platform::media
