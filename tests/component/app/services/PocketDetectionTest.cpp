#include <gtest/gtest.h>

#include "EngineTest.h"
#include "services/PocketDetection.h"

namespace sentrova::testing {

using platform::media::SimulatedCamera;
using platform::media::VideoFrame;

class PocketDetectionTest : public EngineTest {
 protected:
  PocketDetection& pocket = PocketDetection::shared();
  int reports = 0;

  void watch() {
    pocket.setOutOfPocket([this] { ++reports; });
    pocket.activateMotitoring.store(true);
  }
};

TEST_F(PocketDetectionTest, BrightnessIsTheAlphaWeightedLumaOfRgbaBytes) {
  struct Case {
    const char* what;
    VideoFrame frame;
    std::optional<double> expected;
  };
  auto mixed = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{
      255, 0, 0, 255,    // red: 0.299 * 255
      0, 255, 0, 255,    // green: 0.587 * 255
      0, 0, 255, 51,     // blue at alpha 0.2: 0.2 * 0.114 * 255
      100, 100, 100, 0,  // transparent: nothing
  });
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
    ASSERT_EQ(measured.has_value(), c.expected.has_value()) << c.what;
    if (c.expected) {
      EXPECT_NEAR(*measured, *c.expected, 1e-9) << c.what;
    }
  }
}

TEST_F(PocketDetectionTest, ThresholdFollowsSensitivity) {
  EXPECT_EQ(PocketDetection::threshold(std::nullopt), 180.0000011920929);
  struct Case {
    std::optional<float> sensitivity;
    double value;
    bool fires;
  };
  const Case cases[] = {{std::nullopt, 180.0, false}, {std::nullopt, 180.5, true},
                        {1.0f, 150.0, false},         {1.0f, 150.1, true},
                        {0.0f, 250.0, false},         {0.0f, 250.1, true}};
  for (const auto& c : cases) {
    if (c.sensitivity) {
      setSensitivity(*c.sensitivity);
    } else {
      platform::foundation::UserDefaults::standard().removeObject("sensitivity");
    }
    reports = 0;
    watch();
    pocket.setCurrentAverageBrightness(c.value);
    EXPECT_EQ(reports, c.fires ? 1 : 0) << c.value;
  }
  reports = 0;
  watch();
  pocket.setCurrentAverageBrightness(std::nullopt);
  EXPECT_EQ(reports, 0) << "an absent brightness never fires";
}

TEST_F(PocketDetectionTest, FiresOnceAndStopsItself) {
  watch();
  pocket.startMonitoring();
  Simulation::runUntilIdle();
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
  logs->clear();
  Simulation::advance(0.3);
  EXPECT_EQ(countLines("Средняя яркость: 100.0"), 3);
  // A brighter sensitivity setting is picked up by the next re-check.
  setSensitivity(1.0f);  // threshold 150
  device().camera().feed(SimulatedCamera::uniformFrame(4, 4, 200, 200, 200));
  Simulation::advance(0.05);
  EXPECT_EQ(reports, 1);
  logs->clear();
  Simulation::advance(1.0);
  EXPECT_EQ(countLines("Средняя яркость: 200.0"), 0) << "the timer stopped with the detector";
  EXPECT_EQ(reports, 1);
}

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
  pocket.stopMonitoring();  // the set-up has not run yet
  Simulation::runUntilIdle();
  EXPECT_EQ(device().camera().running(), 0);

  // Started again and stopped from another queue while that set-up is queued.
  pocket.startMonitoring();
  platform::foundation::DispatchQueue::global().async([this] { pocket.stopMonitoring(); });
  Simulation::runUntilIdle();
  EXPECT_EQ(device().camera().running(), 0);
  device().camera().feed(SimulatedCamera::uniformFrame(4, 4, 255, 255, 255));
  Simulation::runUntilIdle();
  EXPECT_EQ(reports, 0);
}

}  // namespace sentrova::testing
