#pragma once
// The end of every onboarding flow: "onboardingWasShowen" stored as true and synchronised, so
// that later launches skip the onboarding, then the tab bar as the window's root.

namespace sentrova {

void finishOnboarding();

}  // namespace sentrova
