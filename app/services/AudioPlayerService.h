#pragma once
// Plays one sound file of the resources at a time: the alarm sound of an active alarm and the
// previews of the main screen. The end of a sound is reported on the main thread, to `finished`
// (the alarm engine's replay) first and to `finishedForMain` (the main screen) second. Stopping
// the current player from outside (stopAudioPlayer) ends its sound without either report.
//
// Every volume is clamped to 0..1 by the player, so the 100.0 the service asks for plays at
// full scale without distortion.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/foundation/Guarded.h"
#include "platform/media/AudioPlayer.h"

namespace sentrova {

class AudioPlayerService {
 public:
  static constexpr float kVolume = 100.0f;
  static constexpr int kLoopRepeats = 20;  // a looping play sounds 21 times in a row

  static AudioPlayerService& shared();
  virtual ~AudioPlayerService() = default;

  // Plays name.withExtension from the main bundle, 21 times with `loop`, else once.
  virtual void play(std::string_view name, std::string_view withExtension, bool loop);

  // The sound now playing; absent when nothing plays.
  std::shared_ptr<platform::media::AudioPlayer> audioPlayer() const;
  void setAudioPlayer(std::shared_ptr<platform::media::AudioPlayer> player);
  // Stops the sound now playing, if any, and clears `audioPlayer`: no end is reported.
  void stopAudioPlayer();

  void setFinished(std::function<void()> finished);
  void setFinishedForMain(std::function<void()> finishedForMain);

 protected:
  AudioPlayerService();

 private:
  static void setPlaybackSession();
  void audioPlayerDidFinishPlaying(platform::media::AudioPlayer& player, bool successfully);

  struct State {
    std::shared_ptr<platform::media::AudioPlayer> audioPlayer;
    std::function<void()> finished;
    std::function<void()> finishedForMain;
  };
  platform::foundation::Guarded<State> state_;
};

}  // namespace sentrova
