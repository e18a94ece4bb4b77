#pragma once
// Battery state from /sys/class/power_supply: a battery's `status` decides ("Charging" and
// "Not charging" count as charging, "Full" as full, "Discharging" as unplugged); without a
// battery, a charger (Mains or USB) that is `online` reads as charging, offline as unplugged.
// No supply at all reads unknown.

#include <filesystem>

#include "platform/device/Battery.h"

namespace platform::device {

class SysfsBattery : public BatterySource {
 public:
  explicit SysfsBattery(std::filesystem::path root = "/sys/class/power_supply");
  BatteryState read() override;
  bool isAvailable() override;

 private:
  struct Reading {
    bool supplied;  // a battery or a charger exists
    BatteryState state;
  };
  Reading scan() const;

  std::filesystem::path root_;
};

}  // namespace platform::device
