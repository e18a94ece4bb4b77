/*
 * Turns a remote configuration value into an onboarding variant by lower-casing it with ICU and
 * matching it exactly against six fixed texts; parseOnboardingType adds the standartAnimated
 * fallback.
 */
#include "models/OnboardingType.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>
#include <utility>

namespace sentrova {

OnboardingType parseOnboardingType(std::string_view remoteValue) {
  return onboardingTypeNamed(remoteValue).value_or(OnboardingType::standartAnimated);
}

std::optional<OnboardingType> onboardingTypeNamed(std::string_view remoteValue) {
  // Full Unicode lower-casing, as the platform's own, not just ASCII.
  std::string lower;
  // The root locale keeps the lowering free of language-specific rules; the input is read as
  // UTF-8.
  icu::UnicodeString::fromUTF8(
      icu::StringPiece(remoteValue.data(), static_cast<int32_t>(remoteValue.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(lower);
  using O = OnboardingType;
  static constexpr std::array<std::pair<std::string_view, O>, 6> kValues{{
      {"standart", O::standart},
      {"standart_animated", O::standartAnimated},
      {"9_screens_dark", O::nineScreensDark},
      {"13_screens_dark", O::thirteenScreensDark},
      {"9_screens_blue", O::nineScreensBlue},
      {"13_screens_blue", O::thirteenScreensBlue},
  }};
  // Matching is exact after lowering, so surrounding spaces give no match.
  for (const auto& [text, type] : kValues) {
    if (lower == text) return type;
  }
  return std::nullopt;
}

}  // namespace sentrova
