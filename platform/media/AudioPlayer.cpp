#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Dispatch.h"

namespace platform::media {

std::shared_ptr<AudioPlayer> AudioPlayer::make(const std::filesystem::path& file,
                                               std::string& error) {
  auto decoded = AudioFile::load(file, error);
  if (!decoded) return nullptr;
  return std::make_shared<AudioPlayer>(std::move(decoded));
}

AudioPlayer::~AudioPlayer() {
  if (voice_ && output_) output_->stop(voice_);
}

bool AudioPlayer::prepareToPlay() { return true; }

bool AudioPlayer::play() {
  std::shared_ptr<AudioVoice> voice;
  std::shared_ptr<AudioOutput> output;
  {
    std::lock_guard lock(mutex_);
    if (voice_) return true;
    const std::uint64_t generation = ++generation_;
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    voice_ = std::make_shared<AudioVoice>(file_, loops_, volume_, [weak, generation] {
      foundation::DispatchQueue::main().async([weak, generation] {
        if (auto self = weak.lock()) self->ended(generation);
      });
    });
    output_ = AudioOutput::current();
    voice = voice_;
    output = output_;
  }
  output->start(std::move(voice));
  return true;
}

void AudioPlayer::ended(std::uint64_t generation) {
  FinishHandler handler;
  {
    std::lock_guard lock(mutex_);
    // A stop or a new play since the end was posted: that play's end is not reported.
    if (generation != generation_ || !voice_) return;
    voice_.reset();
    handler = finish_;
  }
  if (handler) handler(*this, true);
}

void AudioPlayer::stop() {
  std::shared_ptr<AudioVoice> voice;
  std::shared_ptr<AudioOutput> output;
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    voice = std::move(voice_);
    output = output_;
  }
  if (voice && output) output->stop(voice);
}

bool AudioPlayer::isPlaying() const {
  std::lock_guard lock(mutex_);
  return voice_ != nullptr;
}

void AudioPlayer::setVolume(float volume) {
  if (std::isnan(volume)) volume = 0.0f;
  volume = std::clamp(volume, 0.0f, 1.0f);
  std::lock_guard lock(mutex_);
  volume_ = volume;
  if (voice_) voice_->setVolume(volume);
}

float AudioPlayer::volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void AudioPlayer::setNumberOfLoops(int loops) {
  std::lock_guard lock(mutex_);
  loops_ = loops;
}

int AudioPlayer::numberOfLoops() const {
  std::lock_guard lock(mutex_);
  return loops_;
}

void AudioPlayer::setFinishHandler(FinishHandler handler) {
  std::lock_guard lock(mutex_);
  finish_ = std::move(handler);
}

double AudioPlayer::firstSampleTime() const {
  std::lock_guard lock(mutex_);
  return voice_ ? voice_->firstSampleTime() : -1.0;
}

}  // namespace platform::media
