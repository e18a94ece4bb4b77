/*
 * Reads acceleration from a Linux IIO device in sysfs. The first call scans the root once for a
 * folder with all three raw axis files and caches the result. Each read combines raw value and
 * scale per axis into g.
 */
#include "platform/device/IioAccelerometer.h"

#include <fstream>

#include "platform/foundation/Log.h"

namespace platform::device {

namespace {

std::optional<double> readNumber(const std::filesystem::path& file) {
  std::ifstream in(file);
  double value = 0;
  // A missing file or a non-numeric first token reads as absent.
  if (in >> value) return value;
  return std::nullopt;
}

}  // namespace

IioAccelerometer::IioAccelerometer(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> IioAccelerometer::findDevice() {
  auto search = search_.lock();
  // The scan runs once under the lock; later calls return the cached answer even if devices appear
  // or vanish. A missing root leaves the iteration empty and logs once.
  if (!search->done) {
    search->done = true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_, ec)) {
      if (std::filesystem::exists(entry.path() / "in_accel_x_raw", ec) &&
          std::filesystem::exists(entry.path() / "in_accel_y_raw", ec) &&
          std::filesystem::exists(entry.path() / "in_accel_z_raw", ec)) {
        search->device = entry.path();
        break;
      }
    }
    if (!search->device) foundation::log("No accelerometer: no IIO device with in_accel_x_raw");
  }
  return search->device;
}

bool IioAccelerometer::isAvailable() { return findDevice().has_value(); }

std::optional<Acceleration> IioAccelerometer::read() {
  auto device = findDevice();
  if (!device) return std::nullopt;
  double values[3];
  const char* axes[3] = {"x", "y", "z"};
  // The shared scale is used whenever present; per-axis scales are read only without it.
  const auto common = readNumber(*device / "in_accel_scale");
  for (int i = 0; i < 3; ++i) {
    const auto raw = readNumber(*device / ("in_accel_" + std::string(axes[i]) + "_raw"));
    auto scale = common;
    if (!scale) scale = readNumber(*device / ("in_accel_" + std::string(axes[i]) + "_scale"));
    // One missing axis value or scale voids the whole sample.
    if (!raw || !scale) return std::nullopt;
    // Raw 1000 with scale 0.00980665 gives 9.80665 m/s², which is 1.0 g.
    values[i] = *raw * *scale / kStandardGravity;
  }
  return Acceleration{values[0], values[1], values[2]};
}

}  // namespace platform::device
