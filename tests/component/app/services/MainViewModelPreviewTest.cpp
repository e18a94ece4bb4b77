/*
 * Checks how MainViewModel's sound preview drives the shared audio player. Setting no sound stops
 * whatever is playing, the alarm included. Setting the same sound again stops the current play and
 * starts a new single-play preview.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "models/MainViewModel.h"

namespace sentrova::testing {

class MainViewModelPreviewTest : public EngineTest {};

TEST_F(MainViewModelPreviewTest, AbsentStopsWhateverPlays) {
  MainViewModel model;
  model.setIsPlayingSound(std::nullopt);  // nothing plays: nothing happens
  EXPECT_TRUE(device().audio().played().empty());

  service->trigger();
  ASSERT_EQ(device().audio().playing().size(), 1u);
  // Clearing the preview also stops the alarm sound and leaves the shared player empty.
  model.setIsPlayingSound(std::nullopt);
  EXPECT_TRUE(device().audio().playing().empty()) << "the alarm sound is stopped too";
  EXPECT_FALSE(AudioPlayerService::shared().audioPlayer());
}

TEST_F(MainViewModelPreviewTest, SameSoundAgainRestartsItsPreview) {
  MainViewModel model;
  model.setIsPlayingSound(Sound::piano);
  Simulation::advance(1.0);
  // One second in, the same sound is set again: the first play gets a stop time, and a new single
  // play starts at 1.0 s.
  model.setIsPlayingSound(Sound::piano);
  EXPECT_EQ(model.isPlayingSound(), Sound::piano);
  const auto played = device().audio().played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1].file, "Piano.mp3");
  EXPECT_EQ(played[1].numberOfLoops, 0);
  EXPECT_TRUE(played[0].stoppedAt);
  EXPECT_DOUBLE_EQ(played[1].startedAt, 1.0);
}

}  // namespace sentrova::testing
