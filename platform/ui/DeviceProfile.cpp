/*
 * Holds a fixed table of three profiles, built once and never freed. The current profile is one
 * mutable copy that starts as phone, and setCurrent overwrites it.
 */
#include "platform/ui/DeviceProfile.h"

namespace platform::ui {

const std::vector<DeviceProfile>& DeviceProfile::all() {
  // Leaked on purpose, so that returned references stay valid even during static destruction.
  static const auto* profiles = new std::vector<DeviceProfile>{
      {"phone", {390, 844}, {47, 0, 34, 0}, InterfaceIdiom::phone, DeviceOrientation::portrait},
      {"classic", {375, 667}, {20, 0, 0, 0}, InterfaceIdiom::phone, DeviceOrientation::portrait},
      {"tablet", {820, 1180}, {24, 0, 20, 0}, InterfaceIdiom::pad, DeviceOrientation::portrait},
  };
  return *profiles;
}

// The indices follow the table's order.
const DeviceProfile& DeviceProfile::phone() { return all()[0]; }
const DeviceProfile& DeviceProfile::classic() { return all()[1]; }
const DeviceProfile& DeviceProfile::tablet() { return all()[2]; }

std::optional<DeviceProfile> DeviceProfile::named(std::string_view name) {
  // Exact name match; returns a copy, or nullopt for an unknown name.
  for (const auto& p : all())
    if (p.name == name) return p;
  return std::nullopt;
}

namespace {
DeviceProfile& currentProfile() {
  static auto* profile = new DeviceProfile(DeviceProfile::phone());
  return *profile;
}
}  // namespace

const DeviceProfile& DeviceProfile::current() { return currentProfile(); }
// Assigns into the same object, so references taken earlier from current() see the new values.
void DeviceProfile::setCurrent(const DeviceProfile& profile) { currentProfile() = profile; }

}  // namespace platform::ui
