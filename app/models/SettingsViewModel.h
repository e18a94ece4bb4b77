#pragma once
// The settings screen's view model and the three settings modes. Enumerations follow
// models/EnumCases.h; each mode is Titlable.

#include <array>
#include <string>
#include <string_view>

#include "models/BaseViewModel.h"
#include "models/EnumCases.h"
#include "services/Defaults.h"

namespace sentrova {

class SettingsViewModel : public BaseViewModel {
 public:
  explicit SettingsViewModel(Defaults defaults = Defaults()) : defaults(defaults) {}

  // The settings store through which the screen reads and writes its settings.
  Defaults defaults;

  // What sets the alarm off. Not set = motionDetect.
  enum class ActivatedByMode { chargingRemote, motionDetect, takeOutOfPocket };
  // Stored and shown only. Not set = defaultMode.
  enum class FlashMode { defaultMode, discoMode, sosMode };
  // Stored and shown only. Not set = defaultMode.
  enum class VibrationMode { defaultMode, strongMode };
};

template <>
struct EnumCases<SettingsViewModel::ActivatedByMode> {
  using M = SettingsViewModel::ActivatedByMode;
  static constexpr std::array<EnumCase<M>, 3> table{{{M::chargingRemote, "chargingRemote"},
                                                     {M::motionDetect, "motionDetect"},
                                                     {M::takeOutOfPocket, "takeOutOfPocket"}}};
};

template <>
struct EnumCases<SettingsViewModel::FlashMode> {
  using M = SettingsViewModel::FlashMode;
  static constexpr std::array<EnumCase<M>, 3> table{
      {{M::defaultMode, "defaultMode"}, {M::discoMode, "discoMode"}, {M::sosMode, "sosMode"}}};
};

template <>
struct EnumCases<SettingsViewModel::VibrationMode> {
  using M = SettingsViewModel::VibrationMode;
  static constexpr std::array<EnumCase<M>, 2> table{
      {{M::defaultMode, "defaultMode"}, {M::strongMode, "strongMode"}}};
};

// Localisation keys of the modes' titles.
std::string_view titleKey(SettingsViewModel::ActivatedByMode mode);
std::string_view titleKey(SettingsViewModel::FlashMode mode);
std::string_view titleKey(SettingsViewModel::VibrationMode mode);

// Titlable: the mode's title in the user's language, looked up at every call.
std::string title(SettingsViewModel::ActivatedByMode mode);
std::string title(SettingsViewModel::FlashMode mode);
std::string title(SettingsViewModel::VibrationMode mode);

}  // namespace sentrova
