#pragma once
// The alarm's "sensitivity" as motion detection, pocket detection and the settings slider read
// it. The slider stores a 32-bit float from 0 to 1, but a settings file edited by hand may hold
// anything: a value that is not a number counts as absent, any other is clamped to 0...1, so
// that no stored value makes a threshold that fires at rest or never fires.

#include "services/Defaults.h"

namespace sentrova {

// What an absent "sensitivity" counts as.
inline constexpr float kDefaultSensitivity = 0.7f;

// "sensitivity" as stored now (read afresh at every call; readers keep no copy), within 0...1.
// The stored value is left as it is. The first value out of range or not a number that a run
// meets is said in one log line.
float readSensitivity(const Defaults& defaults);

}  // namespace sentrova
