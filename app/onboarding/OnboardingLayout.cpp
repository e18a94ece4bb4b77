/*
 * Implements the onboarding screens' shared gradient and device checks.
 */
#include "onboarding/OnboardingLayout.h"

#include "extensions/ViewControllerExtensions.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/GradientLayer.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {
constexpr double kPlainStatusBarHeight = 20;
}

void addGradientBackground(ui::View& view, ui::Color first, ui::Color second) {
  auto gradient = ui::GradientLayer::make();
  gradient->setColors({first, second});
  // Start point at the bottom edge, end at the top, both at mid-width.
  gradient->setStartPoint({0.5, 1});
  gradient->setEndPoint({0.5, 0});
  gradient->setFrame(view.bounds());
  view.layer().insertSublayer(gradient, 0);
}

// Example: a safe-area top of 47 is tall, 20 is not.
bool hasTallTop(const char* who) { return firstWindowSafeAreaTop(who) > kPlainStatusBarHeight; }

bool isPad() { return ui::DeviceProfile::current().idiom == ui::InterfaceIdiom::pad; }

}  // namespace sentrova
