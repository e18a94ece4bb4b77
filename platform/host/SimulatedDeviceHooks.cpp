#include "platform/host/SimulatedDeviceHooks.h"

namespace platform::host {

// Created on first use and never deleted, so it outlives every static destructor.
SimulatedDeviceHooks& SimulatedDeviceHooks::shared() {
  static auto* hooks = new SimulatedDeviceHooks();
  return *hooks;
}

}  // namespace platform::host
