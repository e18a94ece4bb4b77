/*
 * Lists the twenty keys of Defaults::Key in their declared order and gives each one the string it
 * is stored under, which is the case's own name.
 */
#include "services/Defaults.h"

namespace sentrova {

// A function-local static constant, so every call returns the same array. A new key must be added
// to the enumeration, to this list and to the switch below, with kKeyCount matching.
const std::array<Defaults::Key, Defaults::kKeyCount>& Defaults::allKeys() {
  static constexpr std::array<Key, kKeyCount> keys{
      Key::activatedByMode,
      Key::flashMode,
      Key::vibrationMode,
      Key::sensitivity,
      Key::flashEnabled,
      Key::soundEnabled,
      Key::vibarationEnabled,
      Key::duration,
      Key::sound,
      Key::howToTipShowed,
      Key::backTipShowed,
      Key::settingsTipShowed,
      Key::settingsTopTipShowed,
      Key::soundsTipShowed,
      Key::swipeTipShowed,
      Key::onboardingWasShowen,
      Key::findByType,
      Key::findSensitivity,
      Key::history,
      Key::firstOpen,
  };
  return keys;
}

// Each result is a string literal, so the view never dangles. The text is the user-defaults key,
// so renaming a case here makes values saved under the old text read as not set.
std::string_view Defaults::rawValue(Key key) {
  switch (key) {
    case Key::activatedByMode:
      return "activatedByMode";
    case Key::flashMode:
      return "flashMode";
    case Key::vibrationMode:
      return "vibrationMode";
    case Key::sensitivity:
      return "sensitivity";
    case Key::flashEnabled:
      return "flashEnabled";
    case Key::soundEnabled:
      return "soundEnabled";
    case Key::vibarationEnabled:
      return "vibarationEnabled";
    case Key::duration:
      return "duration";
    case Key::sound:
      return "sound";
    case Key::howToTipShowed:
      return "howToTipShowed";
    case Key::backTipShowed:
      return "backTipShowed";
    case Key::settingsTipShowed:
      return "settingsTipShowed";
    case Key::settingsTopTipShowed:
      return "settingsTopTipShowed";
    case Key::soundsTipShowed:
      return "soundsTipShowed";
    case Key::swipeTipShowed:
      return "swipeTipShowed";
    case Key::onboardingWasShowen:
      return "onboardingWasShowen";
    case Key::findByType:
      return "findByType";
    case Key::findSensitivity:
      return "findSensitivity";
    case Key::history:
      return "history";
    case Key::firstOpen:
      return "firstOpen";
  }
  // Reached only by a value outside the declared cases, such as static_cast<Key>(20), which gets
  // an empty view.
  return {};
}

}  // namespace sentrova
