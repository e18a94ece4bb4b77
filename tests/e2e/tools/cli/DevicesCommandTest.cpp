// sentrova-devices run as a user runs it: one line for each device the alarm uses, whether the
// machine has it or not.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/ChildProcess.h"

TEST(DevicesCommandTest, OneLineForEachDevice) {
  // The dummy audio driver has an output and a capture device that both open.
  const auto run = runProcess({SENTROVA_DEVICES_EXECUTABLE}, {"SDL_AUDIODRIVER=dummy"}, 60);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string device : {"audio", "battery", "accelerometer", "camera", "microphone"}) {
    int lines = 0;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) lines += line.rfind(device + ": ", 0) == 0;
    EXPECT_EQ(lines, 1) << device << "\n" << run.out;
  }
}
