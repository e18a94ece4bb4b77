// The Linux device sources read from sysfs-like folders; these fixtures stand in for the kernel.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/device/IioAccelerometer.h"
#include "platform/device/SysfsBattery.h"
#include "support/TempDir.h"

using platform::device::BatteryState;
using platform::device::IioAccelerometer;
using platform::device::SysfsBattery;

namespace {

// Writes files: {"BAT0/type": "Battery", ...}.
void writeTree(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
  // Each key is a path relative to root, so its parent folders are made first; "BAT0/type" gets a
  // BAT0 folder before the file is written.
  for (const auto& [name, content] : files) {
    std::filesystem::create_directories((root / name).parent_path());
    // The content gets a trailing newline, so the readers must cope with one. The temporary stream
    // closes at the end of the statement, so the file is complete before the source reads it.
    std::ofstream(root / name) << content << "\n";
  }
}

}  // namespace

TEST(SysfsBattery, ReadsTheBatteryStatusElseTheCharger) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    BatteryState expected;
    bool available;
  };
  // An empty tree gives unknown and not available. A Battery-type supply decides by its status,
  // and "Not charging" maps to charging. With no battery, a Mains or USB supply's online value
  // picks charging for 1 and unplugged for 0. A battery whose status is Unknown still counts as
  // available.
  const Case cases[] = {
      {"no supply at all", {}, BatteryState::unknown, false},
      {"discharging",
       {{"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"}},
       BatteryState::unplugged,
       true},
      {"charging",
       {{"BAT0/type", "Battery"}, {"BAT0/status", "Charging"}},
       BatteryState::charging,
       true},
      {"not charging counts as charging",
       {{"BAT0/type", "Battery"}, {"BAT0/status", "Not charging"}},
       BatteryState::charging,
       true},
      {"full", {{"BAT0/type", "Battery"}, {"BAT0/status", "Full"}}, BatteryState::full, true},
      {"battery decides over the charger",
       {{"AC/type", "Mains"},
        {"AC/online", "1"},
        {"BAT0/type", "Battery"},
        {"BAT0/status", "Discharging"}},
       BatteryState::unplugged,
       true},
      {"mains only, online",
       {{"AC/type", "Mains"}, {"AC/online", "1"}},
       BatteryState::charging,
       true},
      {"mains only, offline",
       {{"AC/type", "Mains"}, {"AC/online", "0"}},
       BatteryState::unplugged,
       true},
      {"usb charger online",
       {{"usb/type", "USB"}, {"usb/online", "1"}},
       BatteryState::charging,
       true},
      {"battery of unknown status",
       {{"BAT0/type", "Battery"}, {"BAT0/status", "Unknown"}},
       BatteryState::unknown,
       true},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so one case's files never reach the next case's reader.
    TempDir dir;
    writeTree(dir.path(), c.files);
    SysfsBattery battery(dir.path());
    EXPECT_EQ(battery.read(), c.expected) << c.what;
    EXPECT_EQ(battery.isAvailable(), c.available) << c.what;
  }
}

// The expected values are raw count times scale divided by standard gravity: y is -512 *
// 0.009576806 / 9.80665, about -0.5 g, and z is 1024 times the same, about 1.0 g.
TEST(IioAccelerometer, ScalesRawCountsToG) {
  TempDir dir;
  // device0 has a name but no accelerometer files, so the sensor has to pass over it and read
  // device1.
  writeTree(dir.path(), {{"iio:device0/name", "als"},
                         {"iio:device1/in_accel_x_raw", "0"},
                         {"iio:device1/in_accel_y_raw", "-512"},
                         {"iio:device1/in_accel_z_raw", "1024"},
                         {"iio:device1/in_accel_scale", "0.009576806"}});
  IioAccelerometer sensor(dir.path());
  ASSERT_TRUE(sensor.isAvailable());
  const auto a = sensor.read();
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->x, 0.0, 1e-9);
  EXPECT_NEAR(a->y, -512 * 0.009576806 / 9.80665, 1e-9);
  EXPECT_NEAR(a->z, 1024 * 0.009576806 / 9.80665, 1e-9);
}

// Here the scale comes per axis; z has neither its own scale nor a shared in_accel_scale.
TEST(IioAccelerometer, PerAxisScaleAndMissingDevice) {
  TempDir dir;
  writeTree(dir.path(), {{"iio:device0/in_accel_x_raw", "10"},
                         {"iio:device0/in_accel_y_raw", "10"},
                         {"iio:device0/in_accel_z_raw", "10"},
                         {"iio:device0/in_accel_x_scale", "0.980665"},
                         {"iio:device0/in_accel_y_scale", "0.980665"}});
  IioAccelerometer partial(dir.path());
  // Availability only needs the device's folder; a read needs every axis's count and scale.
  EXPECT_TRUE(partial.isAvailable());
  EXPECT_FALSE(partial.read()) << "no scale for z: a sample without data";

  // A folder with no iio device at all gives no sensor and no sample.
  TempDir empty;
  IioAccelerometer none(empty.path());
  EXPECT_FALSE(none.isAvailable());
  EXPECT_FALSE(none.read());
}
