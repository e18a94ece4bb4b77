#pragma once
// The once-only flags of the first-run tips: a tip's owner stores its flag (and synchronises the
// store) when the tip is tapped or dismissed and at the matching user action; "not set" reads as
// false.

#include "platform/foundation/UserDefaults.h"
#include "services/Defaults.h"

namespace sentrova {

inline bool tipShowed(Defaults::Key key) { return Defaults().get<bool>(key).value_or(false); }

inline void storeTipShowed(Defaults::Key key) {
  Defaults().set(true, key);
  platform::foundation::UserDefaults::standard().synchronize();
}

}  // namespace sentrova
