/*
 * Checks every MainViewModel::Sound case against the kRows table: its position in allCases, case
 * name, title key, sound file name, image names and switchItamable geometry. Also checks that
 * placement() reads a missing centre offset as zero, that caseNamed matches case names exactly and
 * inverts caseName for every case, and that the Duration cases come in order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "models/MainViewModel.h"

namespace sentrova {
namespace {

using Sound = MainViewModel::Sound;

// Holds one expected row per sound. centerYOffset is optional because some sounds have no offset,
// and that absence must stay absent rather than read as 0.
struct SoundRow {
  Sound sound;
  const char* caseName;
  const char* titleKey;
  const char* fileName;
  const char* image;
  const char* selected;
  const char* activated;
  double width, height, rightPadding;
  std::optional<double> centerYOffset;
  double scale;
};

// Rows follow allCases order, since the test pairs them by index.
const SoundRow kRows[] = {
    {Sound::dogBarking, "dogBarking", "sound_dog_barking", "Dog_Barking", "dog.image",
     "dog.selected.image", "dog.activated.full", 119, 77, 14, 0, 1.344},
    {Sound::catMeow, "catMeow", "sound_cat_meow", "Cat_Meow", "cat.image", "cat.selected.image",
     "cat.activated.full", 79, 81, 28, std::nullopt, 1.28},
    {Sound::policeCar, "policeCar", "sound_police", "Police_Car", "police.image",
     "police.selected.image", "police.activated.full", 100, 77, 23, std::nullopt, 1.2},
    {Sound::bells, "bells", "sound_bells", "Bells", "bells.image", "bells.selected.image",
     "bells.activated.full", 91, 82, 26, std::nullopt, 1.3},
    {Sound::hello, "hello", "sound_hello", "Hello", "hello.image", "hellow.selected.image",
     "hello.activated.full", 110, 82, 16, std::nullopt, 1.19},
    {Sound::laughing, "laughing", "sound_laughing", "Laughing", "lauthing.image",
     "laughing.selected.image", "lauthing.activated.full", 95, 84, 14, 3, 1.3},
    {Sound::clockAlarm, "clockAlarm", "sound_alarm_clock", "Clock_Alarm", "alarm.image",
     "alarm.selected.image", "clock.activated.full", 110, 92, 24, 3, 1.28},
    {Sound::piano, "piano", "sound_piano", "Piano", "piano.image", "piano.selected.image",
     "piano.activated.full", 38, 84, 33, 3, 1.34},
    {Sound::train, "train", "sound_train", "Train", "train.image", "train.selected.image",
     "train.activated.full", 117, 86, 19, 2, 1.16},
    {Sound::whistle, "whistle", "sound_whistle", "Whistle", "whistle.image",
     "whistle.selected.image", "whistle.activated.full", 97, 71, 13, std::nullopt, 1.34},
};

TEST(SoundModel, EveryCaseHasItsKeyFileImagesAndGeometry) {
  const auto cases = allCases<Sound>();
  // The sizes must match before indexing, or a missing row would read past the end of kRows.
  ASSERT_EQ(cases.size(), std::size(kRows));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SoundRow& row = kRows[i];
    SCOPED_TRACE(row.caseName);
    EXPECT_EQ(cases[i], row.sound) << "list order";
    EXPECT_EQ(caseName(row.sound), row.caseName);
    EXPECT_EQ(titleKey(row.sound), row.titleKey);
    EXPECT_EQ(fileName(row.sound), row.fileName);
    EXPECT_EQ(image(row.sound).name, row.image);
    const SwitchItamable item = switchItamable(row.sound);
    EXPECT_EQ(item.selectedImage->name, row.selected);
    EXPECT_EQ(item.activatedImage->name, row.activated);
    EXPECT_EQ(item.imageSize, (platform::ui::Size{row.width, row.height}));
    EXPECT_EQ(item.imageRightPadding, row.rightPadding);
    EXPECT_EQ(item.imageCenterYOffset, row.centerYOffset);
    EXPECT_EQ(item.imageScale, row.scale);
  }
  // The file names above carry no extension; this constant supplies it.
  EXPECT_EQ(kSoundFileExtension, "mp3");
}

// Cat has scale 1.28 and no centre offset: 79x81 becomes 101.12x103.68, padding 28 becomes 35.84,
// and the offset comes out as 0.
TEST(SoundModel, AbsentCentreOffsetPlacesAtZero) {
  const auto placement = switchItamable(Sound::catMeow).placement();
  EXPECT_DOUBLE_EQ(placement.size.width, 79 * 1.28);
  EXPECT_DOUBLE_EQ(placement.size.height, 81 * 1.28);
  EXPECT_DOUBLE_EQ(placement.rightPadding, 28 * 1.28);
  EXPECT_EQ(placement.centerYOffset, 0);
}

TEST(SoundModel, CaseNamesAreExactAndCaseSensitive) {
  EXPECT_EQ(caseNamed<Sound>("whistle"), Sound::whistle);
  EXPECT_EQ(caseNamed<Sound>("Whistle"), std::nullopt);
  EXPECT_EQ(caseNamed<Sound>(""), std::nullopt);
  // Every case name must read back to its own case.
  for (Sound sound : allCases<Sound>()) EXPECT_EQ(caseNamed<Sound>(caseName(sound)), sound);

  using Duration = MainViewModel::Duration;
  EXPECT_EQ(allCases<Duration>(),
            (std::array<Duration, 3>{Duration::fifteen, Duration::thirty, Duration::one}));
  EXPECT_EQ(caseName(Duration::one), "one");
}

}  // namespace
}  // namespace sentrova
