#pragma once
// The Linux accelerometer: an Industrial I/O device in sysfs with in_accel_{x,y,z}_raw and a
// scale (in_accel_scale, or one per axis), whose product is m/s², converted to g.

#include <filesystem>

#include "platform/device/Accelerometer.h"
#include "platform/foundation/Guarded.h"

namespace platform::device {

class IioAccelerometer : public AccelerometerSource {
 public:
  static constexpr double kStandardGravity = 9.80665;

  // `root` is the folder of IIO devices (tests point it at a fixture).
  explicit IioAccelerometer(std::filesystem::path root = "/sys/bus/iio/devices");
  bool isAvailable() override;
  std::optional<Acceleration> read() override;

 private:
  std::optional<std::filesystem::path> findDevice();

  struct Search {
    bool done = false;
    std::optional<std::filesystem::path> device;
  };
  std::filesystem::path root_;
  foundation::Guarded<Search> search_;
};

}  // namespace platform::device
