/*
 * A pure interface with one getter and one setter for each key. Each getter returns an empty
 * optional when the key holds nothing, so callers can tell an unset value from false or zero.
 * Values keep their stored form here, and turning them into the application's types is left to the
 * user of the interface. Where and how the values are kept is decided only by the implementation.
 */
#pragma once
// One readable and writable property per settings key, in the stored form of its value (a flag,
// a 32-bit float, an enumeration's JSON data, or the list of dates). `Defaults` adopts it; the
// application itself goes through `Defaults`' four operations instead.

#include <optional>
#include <vector>

#include "platform/foundation/PropertyList.h"

namespace sentrova {

class StorageProtocol {
 public:
  using Data = platform::foundation::Data;
  using Date = platform::foundation::Date;

  // Virtual, so an implementation deleted through this interface is destroyed completely.
  virtual ~StorageProtocol() = default;

  // The mode settings come back as raw encoded Data. Decoding them, and handling data that does
  // not decode, is up to the caller.
  virtual std::optional<Data> activatedByMode() const = 0;
  virtual void setActivatedByMode(const Data& value) = 0;
  virtual std::optional<Data> flashMode() const = 0;
  virtual void setFlashMode(const Data& value) = 0;
  virtual std::optional<Data> vibrationMode() const = 0;
  virtual void setVibrationMode(const Data& value) = 0;
  // Stored as a 32-bit float, so a double written through the setter loses precision.
  virtual std::optional<float> sensitivity() const = 0;
  virtual void setSensitivity(float value) = 0;
  virtual std::optional<bool> flashEnabled() const = 0;
  virtual void setFlashEnabled(bool value) = 0;
  virtual std::optional<bool> soundEnabled() const = 0;
  virtual void setSoundEnabled(bool value) = 0;
  virtual std::optional<bool> vibarationEnabled() const = 0;
  virtual void setVibarationEnabled(bool value) = 0;
  virtual std::optional<Data> duration() const = 0;
  virtual void setDuration(const Data& value) = 0;
  virtual std::optional<Data> sound() const = 0;
  virtual void setSound(const Data& value) = 0;
  // The tip flags are once-only markers; TipFlags reads an empty optional as "not shown".
  virtual std::optional<bool> howToTipShowed() const = 0;
  virtual void setHowToTipShowed(bool value) = 0;
  virtual std::optional<bool> backTipShowed() const = 0;
  virtual void setBackTipShowed(bool value) = 0;
  virtual std::optional<bool> settingsTipShowed() const = 0;
  virtual void setSettingsTipShowed(bool value) = 0;
  virtual std::optional<bool> settingsTopTipShowed() const = 0;
  virtual void setSettingsTopTipShowed(bool value) = 0;
  virtual std::optional<bool> soundsTipShowed() const = 0;
  virtual void setSoundsTipShowed(bool value) = 0;
  virtual std::optional<bool> swipeTipShowed() const = 0;
  virtual void setSwipeTipShowed(bool value) = 0;
  virtual std::optional<bool> onboardingWasShowen() const = 0;
  virtual void setOnboardingWasShowen(bool value) = 0;
  // Same encoded form as the other mode settings.
  virtual std::optional<Data> findByType() const = 0;
  virtual void setFindByType(const Data& value) = 0;
  virtual std::optional<float> findSensitivity() const = 0;
  virtual void setFindSensitivity(float value) = 0;
  // An empty optional (never stored) is distinct from a stored empty list of dates.
  virtual std::optional<std::vector<Date>> history() const = 0;
  virtual void setHistory(const std::vector<Date>& value) = 0;
  // An empty optional here means the key was never written, not that the value is false.
  virtual std::optional<bool> firstOpen() const = 0;
  virtual void setFirstOpen(bool value) = 0;
};

}  // namespace sentrova
