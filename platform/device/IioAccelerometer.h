#pragma once
// The Linux accelerometer: an Industrial I/O device in sysfs with in_accel_{x,y,z}_raw and a
// scale (in_accel_scale, or one per axis), whose product is m/s², converted to g.

#include <filesystem>
#include <mutex>

#include "platform/device/Accelerometer.h"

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

  std::filesystem::path root_;
  std::mutex mutex_;
  bool searched_ = false;
  std::optional<std::filesystem::path> device_;
};

}  // namespace platform::device
