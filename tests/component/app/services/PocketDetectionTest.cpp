/*
 * Component tests of the pocket detector. They cover its static brightness measure for RGBA and
 * YUYV frames, the threshold it takes from the stored sensitivity, and its monitoring cycle of
 * start, feed, re-check and stop on the simulated camera and virtual clock. The fixture holds the
 * shared detector and counts out-of-pocket callbacks in `reports`. Each case writes or removes the
 * sensitivity first, then calls `watch`, and only then sets a brightness or feeds a frame, so that
 * a crossing is counted.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EngineTest.h"
#include "platform/media/V4l2Camera.h"
#include "services/PocketDetection.h"
#include "support/Libv4lConversion.h"
#include "support/YuyvPictures.h"

namespace sentrova::testing {

using platform::media::SimulatedCamera;
using platform::media::VideoFrame;

class PocketDetectionTest : public EngineTest {
 protected:
  // The detector is one shared instance, so its callback and its armed flag carry over from case
  // to case; the tests re-arm through `watch` rather than relying on a fresh object.
  PocketDetection& pocket = PocketDetection::shared();
  // Incremented by the out-of-pocket callback; every case zeroes it before arming, so a count
  // belongs to that case alone.
  int reports = 0;

  // Stores the sensitivity, or removes it (the default applies).
  void useSensitivity(std::optional<float> sensitivity) {
    if (sensitivity) {
      setSensitivity(*sensitivity);
    } else {
      platform::foundation::UserDefaults::standard().removeObject("sensitivity");
    }
  }

  void watch() {
    // Replaces any earlier callback, so only the lambda that captures this fixture's counter is
    // called.
    pocket.setOutOfPocket([this] { ++reports; });
    // Arming is needed again after each firing: FiresOnceAndStopsItself shows that the detector
    // clears this flag when it reports.
    pocket.activateMotitoring.store(true);
  }
};

// Each pixel adds (0.299 R + 0.587 G + 0.114 B) times alpha/255, and the sum is divided by width
// times height, with transparent pixels counted as zero. For the mixed 2x2 frame that is 76.245 +
// 149.685 + 5.814 + 0 = 231.744, divided by 4 gives 57.936.
TEST_F(PocketDetectionTest, BrightnessIsTheAlphaWeightedLumaOfRgbaBytes) {
  struct Case {
    const char* what;
    VideoFrame frame;
    std::optional<double> expected;
  };
  // Sixteen bytes in R, G, B, A order: exactly the 2 x 2 x 4 bytes that the frame size asks for.
  auto mixed = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{
      255, 0, 0, 255,    // red: 0.299 * 255
      0, 255, 0, 255,    // green: 0.587 * 255
      0, 0, 255, 51,     // blue at alpha 0.2: 0.2 * 0.114 * 255
      100, 100, 100, 0,  // transparent: nothing
  });
  // Fifteen bytes are one short of the 16 a 2x2 RGBA frame needs, and the measure must then give
  // no value at all.
  auto shortFrame = std::make_shared<std::vector<std::uint8_t>>(15, 255);
  const Case cases[] = {
      {"black", SimulatedCamera::uniformFrame(4, 3, 0, 0, 0), 0.0},
      {"opaque white", SimulatedCamera::uniformFrame(4, 3, 255, 255, 255), 255.0},
      {"transparent white", SimulatedCamera::uniformFrame(4, 3, 255, 255, 255, 0), 0.0},
      {"mixed 2x2", VideoFrame{2, 2, mixed, 0},
       (0.299 * 255 + 0.587 * 255 + 0.2 * 0.114 * 255) / 4},
      {"fewer bytes than the size says", VideoFrame{2, 2, shortFrame, 0}, std::nullopt},
      {"no bytes", VideoFrame{2, 2, nullptr, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto measured = PocketDetection::averageBrightness(c.frame);
    // Presence is compared first, so a case that wrongly yields no value fails here before the
    // value is dereferenced.
    ASSERT_EQ(measured.has_value(), c.expected.has_value()) << c.what;
    if (c.expected) {
      // A tolerance is used because the expected value is itself a sum of floating-point products.
      EXPECT_NEAR(*measured, *c.expected, 1e-9) << c.what;
    }
  }
}

// A stored value out of range counts as the nearest end of 0...1, and one that is not a number
// as absent: a dark pocket (60) stays quiet at any of them.
TEST_F(PocketDetectionTest, ThresholdFollowsSensitivity) {
  struct Case {
    std::optional<float> sensitivity;
    double value;
    bool fires;
  };
  // The cases show a strict comparison against thresholds of 150 at sensitivity 1, 250 at 0 and
  // 180 when absent: 180.0 stays quiet while 180.5 fires. Infinity and 1e30 act as 1, -5 acts as
  // 0, and NaN acts as absent.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {std::nullopt, 180.0, false}, {std::nullopt, 180.5, true}, {1.0f, 150.0, false},
      {1.0f, 150.1, true},          {0.0f, 250.0, false},        {0.0f, 250.1, true},
      {5.0f, 60.0, false},          {5.0f, 150.1, true},         {1e30f, 60.0, false},
      {inf, 150.0, false},          {-5.0f, 250.0, false},       {-5.0f, 250.1, true},
      {nan, 60.0, false},           {nan, 180.0, false},         {nan, 180.5, true}};
  for (const auto& c : cases) {
    useSensitivity(c.sensitivity);
    // Zeroed and re-armed on every pass, because a case that fired has left the detector disarmed.
    reports = 0;
    watch();
    pocket.setCurrentAverageBrightness(c.value);
    // An absent sensitivity prints as -1 in the failure message.
    EXPECT_EQ(reports, c.fires ? 1 : 0) << c.sensitivity.value_or(-1) << " " << c.value;
  }
  reports = 0;
  watch();
  // Checked while armed, so only the missing value can be what keeps it quiet.
  pocket.setCurrentAverageBrightness(std::nullopt);
  EXPECT_EQ(reports, 0) << "an absent brightness never fires";
}

// A camera that gives YUYV hands its pictures on as they are; their brightness is that of the
// picture libv4l made of them before, and so is every decision at the thresholds of sensitivity
// 1, the default and 0.
TEST_F(PocketDetectionTest, YuyvPicturesMeasureAndDecideAsTheirRgbThroughLibv4l) {
  Libv4lConversion libv4l;
  ASSERT_TRUE(libv4l.ok());
  // A uniform grey picture: every pixel has the given luma and neutral chroma of 128 and 128.
  auto grey = [](std::uint8_t luma) {
    return makeYuyv(
        "grey " + std::to_string(luma), 160, 120, [=](int, int) { return luma; },
        [](int, int) { return std::pair<std::uint8_t, std::uint8_t>(128, 128); });
  };
  std::vector<YuyvPicture> pictures = recordedPictures(160, 120);
  pictures.push_back(noisyYuyv("whites about 180", 160, 120, 170, 191, 16, 3));
  // Each pair sits one luma step either side of a threshold. The expected decision below uses the
  // measured `before` value, not the nominal luma, because conversion can shift it.
  for (const std::uint8_t luma : {150, 151, 180, 181, 250, 251}) pictures.push_back(grey(luma));
  struct Setting {
    std::optional<float> sensitivity;
    double threshold;
  };
  const Setting settings[] = {{1.0f, 150}, {std::nullopt, 180}, {0.0f, 250}};
  for (const YuyvPicture& picture : pictures) {
    SCOPED_TRACE(picture.name);
    // libv4l gives packed RGB; it is widened to RGBA before measuring, so both paths go through
    // the same measure.
    const auto rgb =
        libv4l.rgbFromYuyv(picture.bytes, picture.width, picture.height, picture.bytesPerRow);
    ASSERT_FALSE(rgb.empty());
    const auto before = PocketDetection::averageBrightness(
        VideoFrame{picture.width, picture.height,
                   platform::media::rgbaFromRgb(rgb.data(), picture.width, picture.height), 0});
    const auto now = PocketDetection::averageBrightness(yuyvFrame(picture));
    ASSERT_TRUE(before && now);
    // Exact equality: the YUYV path must reproduce the libv4l brightness bit for bit, not merely
    // come close to it.
    EXPECT_EQ(*now, *before);
    for (const Setting& setting : settings) {
      SCOPED_TRACE(setting.threshold);
      useSensitivity(setting.sensitivity);
      reports = 0;
      watch();
      // The camera set-up is queued, so running until idle lets the camera start before the frame
      // is fed.
      pocket.startMonitoring();
      Simulation::runUntilIdle();
      device().camera().feed(yuyvFrame(picture));
      // 0.05 s lets the fed frame be delivered and judged.
      Simulation::advance(0.05);
      EXPECT_EQ(reports, *before > setting.threshold ? 1 : 0) << *before;
      // Disarmed, stopped and drained so that the camera is off and no callback is pending when
      // the next setting starts.
      pocket.activateMotitoring.store(false);
      pocket.stopMonitoring();
      Simulation::runUntilIdle();
    }
  }
}

// Five white frames 1/30 s apart, then a further second: the count stays at one, so later frames
// and any re-check add nothing after the first report.
TEST_F(PocketDetectionTest, FiresOnceAndStopsItself) {
  watch();
  pocket.startMonitoring();
  Simulation::runUntilIdle();
  // The camera counts as running only once the queued set-up has run.
  ASSERT_EQ(device().camera().running(), 1);
  for (int i = 0; i < 5; ++i) {
    device().camera().feed(SimulatedCamera::uniformFrame(4, 4, 255, 255, 255));
    Simulation::advance(1.0 / 30);
  }
  Simulation::advance(1.0);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(pocket.activateMotitoring);
  EXPECT_EQ(device().camera().running(), 0);
}

TEST_F(PocketDetectionTest, RecheckRepeatsTheLastValueWhileTheCameraRuns) {
  setSensitivity(0.0f);  // threshold 250
  watch();
  pocket.startMonitoring();
  Simulation::runUntilIdle();
  device().camera().feed(SimulatedCamera::uniformFrame(4, 4, 100, 100, 100));
  Simulation::advance(0.05);
  // Cleared so that only the repeats are counted, not the line written for the fed frame.
  logs->clear();
  Simulation::advance(0.3);
  EXPECT_EQ(countLines("Средняя яркость: 100.0"), 3);
  // A brighter sensitivity setting is picked up by the next re-check.
  setSensitivity(1.0f);  // threshold 150
  // 200 is above the threshold of 150 that was just stored, so this frame fires.
  device().camera().feed(SimulatedCamera::uniformFrame(4, 4, 200, 200, 200));
  Simulation::advance(0.05);
  EXPECT_EQ(reports, 1);
  logs->clear();
  // A full second with no repeat of the last value shows that the re-check ended when the detector
  // stopped itself after firing.
  Simulation::advance(1.0);
  EXPECT_EQ(countLines("Средняя яркость: 200.0"), 0) << "the timer stopped with the detector";
  EXPECT_EQ(reports, 1);
}

// A stop with nothing started must not touch the device brightness, must not open the camera, and
// must leave the stored value of 50.0 as it was.
TEST_F(PocketDetectionTest, StopWithoutStartLeavesBrightnessAlone) {
  const auto before = device().brightnessChanges().size();
  pocket.stopMonitoring();
  Simulation::runUntilIdle();
  EXPECT_EQ(device().brightnessChanges().size(), before);
  EXPECT_EQ(pocket.currentAverageBrightness(), 50.0);
  EXPECT_EQ(device().camera().opened(), 0);
}

TEST_F(PocketDetectionTest, StopDuringCameraSetUpLeavesTheCameraOff) {
  watch();
  pocket.startMonitoring();
  // Both calls run before the queued set-up, so the set-up must find the detector stopped and must
  // not start the camera.
  pocket.stopMonitoring();  // the set-up has not run yet
  Simulation::runUntilIdle();
  EXPECT_EQ(device().camera().running(), 0);

  // Started again and stopped from another queue while that set-up is queued.
  pocket.startMonitoring();
  // The stop runs on the global queue, so it competes with the queued set-up; in either order the
  // camera must end up off.
  platform::foundation::DispatchQueue::global().async([this] { pocket.stopMonitoring(); });
  Simulation::runUntilIdle();
  EXPECT_EQ(device().camera().running(), 0);
  // The detector is still armed from `watch`, so a report here would show a late frame getting
  // through after the stop.
  device().camera().feed(SimulatedCamera::uniformFrame(4, 4, 255, 255, 255));
  Simulation::runUntilIdle();
  EXPECT_EQ(reports, 0);
}

}  // namespace sentrova::testing
