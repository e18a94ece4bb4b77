/*
 * Implements the shared last step of the onboarding flows.
 */
#include "onboarding/OnboardingFinish.h"

#include "navigation/BaseRouter.h"
#include "platform/foundation/UserDefaults.h"
#include "services/Defaults.h"

namespace sentrova {

void finishOnboarding() {
  Defaults().set(true, Defaults::Key::onboardingWasShowen);
  // Flushed before the root changes, so the flag is on disk first.
  platform::foundation::UserDefaults::standard().synchronize();
  BaseRouter::openTabBar();
}

}  // namespace sentrova
