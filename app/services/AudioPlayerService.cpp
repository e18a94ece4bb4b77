#include "services/AudioPlayerService.h"

#include <string>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/media/AudioSession.h"
#include "services/SoundRecognizer.h"

namespace sentrova {

using platform::foundation::log;
using platform::media::AudioPlayer;
using platform::media::AudioSession;

AudioPlayerService& AudioPlayerService::shared() {
  static auto* instance = new AudioPlayerService();
  return *instance;
}

AudioPlayerService::AudioPlayerService() { setPlaybackSession(); }

void AudioPlayerService::setPlaybackSession() {
  // Playback, ducking others; failures are ignored.
  auto& session = AudioSession::shared();
  (void)session.setCategory(AudioSession::Category::playback, AudioSession::Mode::standard,
                            AudioSession::duckOthers);
  (void)session.setActive(true, AudioSession::notifyOthersOnDeactivation);
}

void AudioPlayerService::play(std::string_view name, std::string_view withExtension, bool loop) {
  SoundRecognizer::shared().stopListening();
  // Whatever stands there: making the player says what is wrong with one that is not a regular
  // file.
  const auto path = platform::foundation::Bundle::main().entry(name, withExtension);
  if (!path) {
    log("Failed to find the audio file " + std::string(name) + "." + std::string(withExtension));
    return;
  }
  log("play " + std::string(name));
  auto made = AudioPlayer::make(*path);
  if (!made) {
    log("Failed to initialize audio player: " + made.error());
    return;
  }
  auto player = std::move(made).value();
  setAudioPlayer(player);
  player->setFinishHandler([this](AudioPlayer& finished, bool successfully) {
    audioPlayerDidFinishPlaying(finished, successfully);
  });
  player->prepareToPlay();
  player->setVolume(kVolume);
  player->setNumberOfLoops(loop ? kLoopRepeats : 0);
  // The recognizer leaves the session recording, in which playback is silent: an alarm set off
  // by find-my-phone must be heard, so every play makes sure the session plays back.
  if (!AudioSession::shared().allowsPlayback()) setPlaybackSession();
  player->play();
  // Another thread may have replaced or stopped this player before it started (alarms set off
  // on several queues at once, a stop from the tab bar): then nothing owns it, and it stops here
  // rather than play on for good.
  if (audioPlayer() != player) player->stop();
}

void AudioPlayerService::audioPlayerDidFinishPlaying(AudioPlayer& player, bool) {
  log("Audio finished playing");
  std::function<void()> finished;
  std::function<void()> finishedForMain;
  {
    auto state = state_.lock();
    if (state->audioPlayer.get() == &player) state->audioPlayer.reset();
    finished = state->finished;
    finishedForMain = state->finishedForMain;
  }
  if (finished) finished();
  if (finishedForMain) finishedForMain();
}

std::shared_ptr<AudioPlayer> AudioPlayerService::audioPlayer() const {
  return state_.lock()->audioPlayer;
}

void AudioPlayerService::setAudioPlayer(std::shared_ptr<AudioPlayer> player) {
  std::shared_ptr<AudioPlayer> previous =
      std::exchange(state_.lock()->audioPlayer, std::move(player));
  // Released: its sound ends without an end report.
  if (previous) previous->stop();
}

void AudioPlayerService::stopAudioPlayer() {
  std::shared_ptr<AudioPlayer> current = std::move(state_.lock()->audioPlayer);
  if (current) current->stop();
}

void AudioPlayerService::setFinished(std::function<void()> finished) {
  state_.lock()->finished = std::move(finished);
}

void AudioPlayerService::setFinishedForMain(std::function<void()> finishedForMain) {
  state_.lock()->finishedForMain = std::move(finishedForMain);
}

}  // namespace sentrova
