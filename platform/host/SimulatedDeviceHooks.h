#pragma once
// What the headless script does to the simulated device. The device backends fill these slots
// when they run on the simulated device; an empty slot means nothing listens (the script line is
// logged and has no effect).

#include <filesystem>
#include <functional>

#include "platform/device/Battery.h"

namespace platform::host {

enum class PermissionKind { camera, microphone };
enum class PermissionAnswer { undetermined, denied, granted };

struct SimulatedDeviceHooks {
  static SimulatedDeviceHooks& shared();

  std::function<void(device::BatteryState)> battery;
  std::function<void(double x, double y, double z)> acceleration;  // in g
  std::function<void(double)> cameraBrightness;
  // A WAV file for the microphone to hear from now on.
  std::function<void(const std::filesystem::path&)> microphone;
  std::function<void(PermissionKind, PermissionAnswer)> permission;
};

}  // namespace platform::host
