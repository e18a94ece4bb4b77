/*
 * Maps each settings mode to its localisation key and looks the title up through the shared
 * localisation manager at every call; the static_assert checks that all three modes satisfy
 * Titlable.
 */
#include "models/SettingsViewModel.h"

#include "services/LocalizationManager.h"

namespace sentrova {

std::string_view titleKey(SettingsViewModel::ActivatedByMode mode) {
  using M = SettingsViewModel::ActivatedByMode;
  switch (mode) {
    case M::chargingRemote:
      return "option_charging_remove";
    case M::motionDetect:
      return "option_motion_detect";
    case M::takeOutOfPocket:
      return "option_take_out_pocket";
  }
  // Reached only for a value outside the declared cases; the caller then gets an empty key.
  return {};
}

std::string_view titleKey(SettingsViewModel::FlashMode mode) {
  using M = SettingsViewModel::FlashMode;
  switch (mode) {
    case M::defaultMode:
      return "option_default";
    case M::discoMode:
      return "option_disco";
    case M::sosMode:
      return "option_sos";
  }
  return {};
}

std::string_view titleKey(SettingsViewModel::VibrationMode mode) {
  using M = SettingsViewModel::VibrationMode;
  // Every case other than strongMode shares the flash default's key, so both default modes show
  // the same title.
  return mode == M::strongMode ? "option_vibration_strong" : "option_default";
}

std::string title(SettingsViewModel::ActivatedByMode mode) {
  return LocalizationManager::shared().localized(titleKey(mode));
}

std::string title(SettingsViewModel::FlashMode mode) {
  return LocalizationManager::shared().localized(titleKey(mode));
}

std::string title(SettingsViewModel::VibrationMode mode) {
  return LocalizationManager::shared().localized(titleKey(mode));
}

static_assert(Titlable<SettingsViewModel::ActivatedByMode> &&
              Titlable<SettingsViewModel::FlashMode> && Titlable<SettingsViewModel::VibrationMode>);

}  // namespace sentrova
