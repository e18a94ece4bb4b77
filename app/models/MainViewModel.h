#pragma once
// The main screen's view model and the alarm sound model. Enumerations follow the pattern of
// models/EnumCases.h: nested enum classes, what a case knows in free functions.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "assets/Asset.h"
#include "models/BaseViewModel.h"
#include "models/EnumCases.h"
#include "models/SwitchItamable.h"
#include "services/Defaults.h"

namespace sentrova {

class MainViewModel : public BaseViewModel {
 public:
  // The ten alarm sounds, in the order the main screen lists them. Not set = dogBarking.
  enum class Sound {
    dogBarking,
    catMeow,
    policeCar,
    bells,
    hello,
    laughing,
    clockAlarm,
    piano,
    train,
    whistle
  };

  // Stored form of the "duration" key; nothing shows, writes or reads it.
  enum class Duration { fifteen, thirty, one };

  // The settings store through which the main screen reads and writes the chosen sound.
  explicit MainViewModel(Defaults defaults = Defaults()) : defaults(std::move(defaults)) {}
  Defaults defaults;

  // The sound whose preview plays; absent when none does. Main thread only. Every assignment,
  // also of the value it already has, plays the sound's preview from its start (or, absent,
  // stops whatever the sound player plays).
  std::optional<Sound> isPlayingSound() const { return isPlayingSound_; }
  void setIsPlayingSound(std::optional<Sound> sound);

 private:
  std::optional<Sound> isPlayingSound_;
};

template <>
struct EnumCases<MainViewModel::Sound> {
  using S = MainViewModel::Sound;
  static constexpr std::array<EnumCase<S>, 10> table{{{S::dogBarking, "dogBarking"},
                                                      {S::catMeow, "catMeow"},
                                                      {S::policeCar, "policeCar"},
                                                      {S::bells, "bells"},
                                                      {S::hello, "hello"},
                                                      {S::laughing, "laughing"},
                                                      {S::clockAlarm, "clockAlarm"},
                                                      {S::piano, "piano"},
                                                      {S::train, "train"},
                                                      {S::whistle, "whistle"}}};
};

template <>
struct EnumCases<MainViewModel::Duration> {
  using D = MainViewModel::Duration;
  static constexpr std::array<EnumCase<D>, 3> table{
      {{D::fifteen, "fifteen"}, {D::thirty, "thirty"}, {D::one, "one"}}};
};

// The localisation key of the sound's title ("sound_dog_barking", ...).
std::string_view titleKey(MainViewModel::Sound sound);
// The title in the user's language, looked up at every call.
std::string title(MainViewModel::Sound sound);
// The sound file's name without its extension ("Dog_Barking"); the file is an "mp3".
std::string_view fileName(MainViewModel::Sound sound);
inline constexpr std::string_view kSoundFileExtension = "mp3";
// The row picture of the sound list.
const ImageResource& image(MainViewModel::Sound sound);
// Pictures and geometry for the headers and the activation switch.
SwitchItamable switchItamable(MainViewModel::Sound sound);

}  // namespace sentrova
