/*
 * A player holds its decoded file and a locked state whose voice, while set, marks it as playing.
 * play() makes a voice on the current output, and when that voice ends it posts ended() to the
 * main queue tagged with the play's generation token. stop() advances the generation, so an end
 * that was already posted is dropped.
 */
#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Dispatch.h"

namespace platform::media {

foundation::Result<std::shared_ptr<AudioPlayer>> AudioPlayer::make(
    const std::filesystem::path& file) {
  auto decoded = AudioFile::load(file);
  if (!decoded) return foundation::Error{decoded.error()};
  return std::make_shared<AudioPlayer>(std::move(decoded).value());
}

AudioPlayer::~AudioPlayer() {
  auto state = state_.lock();
  if (state->voice && state->output) state->output->stop(state->voice);
}

bool AudioPlayer::prepareToPlay() { return true; }

bool AudioPlayer::play() {
  std::shared_ptr<AudioVoice> voice;
  std::shared_ptr<AudioOutput> output;
  {
    auto state = state_.lock();
    if (state->voice) return true;
    const foundation::Generation::Token play = plays_.next();
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    // The callback holds the player weakly, so a player released before the post runs gets no
    // report.
    state->voice = std::make_shared<AudioVoice>(file_, state->loops, state->volume, [weak, play] {
      foundation::DispatchQueue::main().async([weak, play] {
        if (auto self = weak.lock()) self->ended(play);
      });
    });
    state->output = AudioOutput::current();
    voice = state->voice;
    output = state->output;
  }
  // Started outside the player's lock, so the player's state is not held while the output locks
  // its voice list.
  output->start(std::move(voice));
  return true;
}

void AudioPlayer::ended(const foundation::Generation::Token& play) {
  FinishHandler handler;
  {
    auto state = state_.lock();
    // A stop or a new play since the end was posted: that play's end is not reported.
    if (!play.isCurrent() || !state->voice) return;
    state->voice.reset();
    handler = state->finish;
  }
  // The handler runs outside the lock, so it may call play() or stop() on this player, which lock
  // the state again.
  if (handler) handler(*this, true);
}

void AudioPlayer::stop() {
  std::shared_ptr<AudioVoice> voice;
  std::shared_ptr<AudioOutput> output;
  {
    auto state = state_.lock();
    plays_.invalidate();
    voice = std::move(state->voice);
    output = state->output;
  }
  if (voice && output) output->stop(voice);
}

bool AudioPlayer::isPlaying() const { return state_.lock()->voice != nullptr; }

void AudioPlayer::setVolume(float volume) {
  // NaN would pass through std::clamp unchanged, so it becomes silence; 1.5 becomes 1.
  if (std::isnan(volume)) volume = 0.0f;
  volume = std::clamp(volume, 0.0f, 1.0f);
  auto state = state_.lock();
  state->volume = volume;
  if (state->voice) state->voice->setVolume(volume);
}

float AudioPlayer::volume() const { return state_.lock()->volume; }

void AudioPlayer::setNumberOfLoops(int loops) { state_.lock()->loops = loops; }

int AudioPlayer::numberOfLoops() const { return state_.lock()->loops; }

void AudioPlayer::setFinishHandler(FinishHandler handler) {
  state_.lock()->finish = std::move(handler);
}

double AudioPlayer::firstSampleTime() const {
  auto state = state_.lock();
  return state->voice ? state->voice->firstSampleTime() : -1.0;
}

}  // namespace platform::media
