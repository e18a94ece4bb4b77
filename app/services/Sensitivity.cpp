#include "services/Sensitivity.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/foundation/Log.h"

namespace sentrova {

namespace {

// The shortest text that reads back as the same 32-bit float ("5", "1e+30", "0.7", "inf").
std::string text(float value) {
  if (std::isnan(value)) return "nan";
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

float readSensitivity(const Defaults& defaults) {
  const float stored =
      defaults.get<float>(Defaults::Key::sensitivity).value_or(kDefaultSensitivity);
  const float usable = std::isnan(stored) ? kDefaultSensitivity : std::clamp(stored, 0.0f, 1.0f);
  // Read for every accelerometer sample and camera frame: said once a run, not each time.
  static std::atomic<bool> said{false};
  if (usable != stored && !said.exchange(true)) {
    platform::foundation::log("Settings: the stored sensitivity " + text(stored) +
                              " is not a number from 0 to 1; " + text(usable) + " is used instead");
  }
  return usable;
}

}  // namespace sentrova
