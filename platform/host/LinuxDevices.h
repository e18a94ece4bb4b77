#pragma once
// This machine's devices as the platform's backends, installed once at start by a host that runs
// on the real devices (`--device linux`): the charger and battery in sysfs, an IIO
// accelerometer, the first V4L2 camera, SDL2 audio capture, and the SDL2 audio output or,
// without a sound card, the silent sink that keeps real timing. Linux has no haptics and no
// tracking: those keep their null backends. SimulatedDevices is the test counterpart.

namespace platform::host {

class LinuxDevices {
 public:
  static void install();
};

}  // namespace platform::host
