#pragma once
// The onboarding variants a first launch can show, chosen by the remote configuration.
// Follows models/EnumCases.h.

#include <array>
#include <optional>
#include <string_view>

#include "models/EnumCases.h"

namespace sentrova {

enum class OnboardingType {
  standart,
  nineScreensDark,
  thirteenScreensDark,
  nineScreensBlue,
  thirteenScreensBlue,
  standartAnimated
};

template <>
struct EnumCases<OnboardingType> {
  using O = OnboardingType;
  static constexpr std::array<EnumCase<O>, 6> table{
      {{O::standart, "standart"},
       {O::nineScreensDark, "nineScreensDark"},
       {O::thirteenScreensDark, "thirteenScreensDark"},
       {O::nineScreensBlue, "nineScreensBlue"},
       {O::thirteenScreensBlue, "thirteenScreensBlue"},
       {O::standartAnimated, "standartAnimated"}}};
};

// The variant a remote value names, compared in lower case ("13_SCREENS_BLUE" counts);
// anything else is standartAnimated.
OnboardingType parseOnboardingType(std::string_view remoteValue);
// The same, but nothing for a value that names no variant.
std::optional<OnboardingType> onboardingTypeNamed(std::string_view remoteValue);

}  // namespace sentrova
