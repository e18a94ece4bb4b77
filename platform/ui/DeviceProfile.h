#pragma once
// The devices the interface is shown as: screen size in points, safe-area insets and the
// user-interface idiom. The host picks one at start; layout code asks `current()`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

enum class InterfaceIdiom { phone, pad };

// How the device is held. The profiles are portrait; tests may set another.
enum class DeviceOrientation {
  unknown,
  portrait,
  portraitUpsideDown,
  landscapeLeft,
  landscapeRight,
  faceUp,
  faceDown
};
inline bool isLandscape(DeviceOrientation o) {
  return o == DeviceOrientation::landscapeLeft || o == DeviceOrientation::landscapeRight;
}

struct DeviceProfile {
  std::string name;  // "phone", "classic", "tablet"
  Size screenSize;   // points
  EdgeInsets safeAreaInsets;
  InterfaceIdiom idiom = InterfaceIdiom::phone;
  DeviceOrientation orientation = DeviceOrientation::portrait;

  static const DeviceProfile& phone();    // 390 x 844, safe area top 47, bottom 34
  static const DeviceProfile& classic();  // 375 x 667, top 20, bottom 0
  static const DeviceProfile& tablet();   // 820 x 1180, top 24, bottom 20
  static const std::vector<DeviceProfile>& all();
  static std::optional<DeviceProfile> named(std::string_view name);

  // The profile in use (phone until a host sets another). Main thread only.
  static const DeviceProfile& current();
  static void setCurrent(const DeviceProfile& profile);

  Rect bounds() const { return {0, 0, screenSize.width, screenSize.height}; }
  Rect safeAreaFrame() const { return bounds().inset(safeAreaInsets); }
  bool operator==(const DeviceProfile&) const = default;
};

}  // namespace platform::ui
