/*
 * Holds one table row per alarm sound and answers each per-sound query from it: the localisation
 * key, title, file name, pictures and header geometry. The table is indexed by the enumeration's
 * numeric value, so its rows must stay in the enumeration's declared order. setIsPlayingSound
 * records the preview sound and then starts or stops the shared audio player.
 */
#include "models/MainViewModel.h"

#include <optional>

#include "services/AudioPlayerService.h"
#include "services/LocalizationManager.h"

namespace sentrova {

namespace {

using Sound = MainViewModel::Sound;
using AssetAccessor = const ImageResource& (*)();

// One sound's data; the image fields are accessor functions, called at each query rather than
// stored as resources.
struct SoundInfo {
  std::string_view titleKey;
  std::string_view fileName;
  AssetAccessor image;
  AssetAccessor selectedImage;
  AssetAccessor activatedImage;
  platform::ui::Size imageSize;
  double imageRightPadding;
  std::optional<double> imageCenterYOffset;
  double imageScale;
};

// Shorthand so an absent center offset reads as none in the table; switchItamable keeps it absent
// and Placement then counts it as 0.
constexpr std::nullopt_t none = std::nullopt;

// Indexed by the case's position in the enumeration.
const std::array<SoundInfo, 10> kSounds{{
    {"sound_dog_barking",
     "Dog_Barking",
     &Asset::dogImage,
     &Asset::dogSelectedImage,
     &Asset::dogActivatedFull,
     {119, 77},
     14,
     0,
     1.344},
    {"sound_cat_meow",
     "Cat_Meow",
     &Asset::catImage,
     &Asset::catSelectedImage,
     &Asset::catActivatedFull,
     {79, 81},
     28,
     none,
     1.28},
    {"sound_police",
     "Police_Car",
     &Asset::policeImage,
     &Asset::policeSelectedImage,
     &Asset::policeActivatedFull,
     {100, 77},
     23,
     none,
     1.2},
    {"sound_bells",
     "Bells",
     &Asset::bellsImage,
     &Asset::bellsSelectedImage,
     &Asset::bellsActivatedFull,
     {91, 82},
     26,
     none,
     1.3},
    {"sound_hello",
     "Hello",
     &Asset::helloImage,
     &Asset::hellowSelectedImage,
     &Asset::helloActivatedFull,
     {110, 82},
     16,
     none,
     1.19},
    {"sound_laughing",
     "Laughing",
     &Asset::lauthingImage,
     &Asset::laughingSelectedImage,
     &Asset::lauthingActivatedFull,
     {95, 84},
     14,
     3,
     1.3},
    {"sound_alarm_clock",
     "Clock_Alarm",
     &Asset::alarmImage,
     &Asset::alarmSelectedImage,
     &Asset::clockActivatedFull,
     {110, 92},
     24,
     3,
     1.28},
    {"sound_piano",
     "Piano",
     &Asset::pianoImage,
     &Asset::pianoSelectedImage,
     &Asset::pianoActivatedFull,
     {38, 84},
     33,
     3,
     1.34},
    {"sound_train",
     "Train",
     &Asset::trainImage,
     &Asset::trainSelectedImage,
     &Asset::trainActivatedFull,
     {117, 86},
     19,
     2,
     1.16},
    {"sound_whistle",
     "Whistle",
     &Asset::whistleImage,
     &Asset::whistleSelectedImage,
     &Asset::whistleActivatedFull,
     {97, 71},
     13,
     none,
     1.34},
}};

// at() throws std::out_of_range for a value outside the ten cases; for example Sound::piano is 7,
// which selects the Piano row.
const SoundInfo& info(Sound sound) { return kSounds.at(static_cast<std::size_t>(sound)); }

}  // namespace

std::string_view titleKey(Sound sound) { return info(sound).titleKey; }

std::string title(Sound sound) { return LocalizationManager::shared().localized(titleKey(sound)); }

std::string_view fileName(Sound sound) { return info(sound).fileName; }

const ImageResource& image(Sound sound) { return info(sound).image(); }

// Passes the row through unchanged; for example dog barking has size 119 by 77 and scale 1.344, so
// its Placement width is about 159.9.
SwitchItamable switchItamable(Sound sound) {
  const SoundInfo& i = info(sound);
  return {&i.selectedImage(),   i.imageSize,  i.imageRightPadding,
          i.imageCenterYOffset, i.imageScale, &i.activatedImage()};
}

void MainViewModel::setIsPlayingSound(std::optional<Sound> sound) {
  isPlayingSound_ = sound;
  auto& player = AudioPlayerService::shared();
  // An absent sound stops the player instead of playing anything, so assigning nullopt silences
  // any preview.
  if (!sound) {
    player.stopAudioPlayer();
    return;
  }
  player.play(fileName(*sound), kSoundFileExtension, false);
}

}  // namespace sentrova
