/*
 * Records each voice it is asked to play as a PlayedSound and, for voices of finite total
 * duration, ends it after that duration from the global dispatch queue. Entries hold their voices
 * weakly, so a record does not keep its voice alive. start() and stop() may run on different
 * threads; the cancel flag that stop() sets before taking the lock is what orders them.
 */
#include "platform/media/SimulatedAudioOutput.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/AudioSession.h"

namespace platform::media {

using foundation::Clock;

void SimulatedAudioOutput::start(std::shared_ptr<AudioVoice> voice) {
  const double now = Clock::monotonic();
  voice->markFirstSample(now);
  // Audibility is fixed when the sound starts; a later change of the session does not touch the
  // record.
  const bool audible = AudioSession::shared().allowsPlayback();
  {
    auto entries = entries_.lock();
    // A voice stopped on another thread before it got here (stop() cancels it before it looks
    // for the voice's entry) is recorded as stopped at once.
    std::optional<double> stoppedAt;
    if (voice->isCancelled()) stoppedAt = now;
    entries->push_back(Entry{
        PlayedSound{voice->file().path().filename().string(), now, voice->file().duration(),
                    voice->numberOfLoops(), voice->volume(), audible, std::nullopt, stoppedAt},
        voice});
  }
  const double total = voice->totalDuration();
  // An infinite total never ends by itself; only stop() closes such a record.
  if (std::isinf(total)) return;
  std::weak_ptr<AudioVoice> weak = voice;
  std::weak_ptr<SimulatedAudioOutput> weakSelf = weak_from_this();
  foundation::DispatchQueue::global().asyncAfter(total, [weakSelf, weak] {
    auto voice = weak.lock();
    auto self = weakSelf.lock();
    // A voice stopped before its time stays recorded as stopped and is not finished; if the voice
    // or the output is already gone, nothing happens.
    if (!voice || !self || voice->isCancelled()) return;
    {
      auto entries = self->entries_.lock();
      for (auto& entry : *entries) {
        if (entry.voice.lock() == voice) entry.record.endedAt = Clock::monotonic();
      }
    }
    voice->finish();
  });
}

void SimulatedAudioOutput::stop(const std::shared_ptr<AudioVoice>& voice) {
  voice->cancel();
  auto entries = entries_.lock();
  for (auto& entry : *entries) {
    // Only the first stop of a still-open record is stamped; a record that already ended or was
    // stopped keeps its time.
    if (entry.voice.lock() == voice && !entry.record.endedAt && !entry.record.stoppedAt) {
      entry.record.stoppedAt = Clock::monotonic();
    }
  }
}

std::vector<PlayedSound> SimulatedAudioOutput::played() const {
  auto entries = entries_.lock();
  std::vector<PlayedSound> out;
  for (const auto& entry : *entries) out.push_back(entry.record);
  return out;
}

// Filters a copy taken by played(), so the lock is held only once.
std::vector<PlayedSound> SimulatedAudioOutput::playing() const {
  std::vector<PlayedSound> out;
  for (auto& record : played()) {
    if (!record.endedAt && !record.stoppedAt) out.push_back(record);
  }
  return out;
}

void SimulatedAudioOutput::clear() { entries_.lock()->clear(); }

}  // namespace platform::media
