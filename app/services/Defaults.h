#pragma once
// The settings store of the application: typed access to the standard user defaults under the
// twenty keys of `Defaults::Key`. `Defaults` keeps no state; make one wherever settings are
// needed (`Defaults()`) and call get/set/getCodable/setCodable on it from any thread. None of
// them synchronises: a writer calls `platform::foundation::UserDefaults::standard().synchronize()`
// after its write so that the value is on disk before anything else happens.
//
// Enumerations go through getCodable/setCodable: any enumeration with an `EnumCases` table
// (models/EnumCases.h) is stored as {"<case name>":{}}; reading accepts exactly one member
// named after a case whose value is an object, other members ignored, and reads anything else
// as not set (services/CodableEnum.h).

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "models/EnumCases.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "services/CodableEnum.h"
#include "services/StorageProtocol.h"

namespace sentrova {

class Defaults : public StorageProtocol {
 public:
  enum class Key {
    activatedByMode,
    flashMode,
    vibrationMode,
    sensitivity,
    flashEnabled,
    soundEnabled,
    vibarationEnabled,
    duration,
    sound,
    howToTipShowed,
    backTipShowed,
    settingsTipShowed,
    settingsTopTipShowed,
    soundsTipShowed,
    swipeTipShowed,
    onboardingWasShowen,
    findByType,
    findSensitivity,
    history,
    firstOpen,
  };
  // Every key in order (the table is below).
  static constexpr std::array<Key, 20> allKeys();
  // The key string under which the key's value is stored: the case's own name.
  static constexpr std::string_view rawValue(Key key);

  // The value stored under the key when it has exactly type T (a flag, a 32-bit float, the list
  // of dates...); not set when absent or of another type.
  template <class T>
  std::optional<T> get(Key key) const {
    return store().value<T>(std::string(rawValue(key)));
  }

  // Stores a plain property-list value under the key.
  template <class T>
  requires std::is_constructible_v<platform::foundation::PropertyValue, T>
  void set(T value, Key key) const {
    store().set(std::string(rawValue(key)), platform::foundation::PropertyValue(std::move(value)));
  }

  // The enumeration case stored under the key as JSON data; not set when absent, not data, or
  // not decodable.
  template <CaseListed T>
  std::optional<T> getCodable(Key key) const {
    const auto data = get<platform::foundation::Data>(key);
    if (!data) return std::nullopt;
    return decodeCodable<T>(*data);
  }

  // Stores the case as JSON data; a value that cannot be encoded stores nothing.
  template <CaseListed T>
  void setCodable(T value, Key key) const {
    if (auto data = encodeCodable(value)) set(std::move(*data), key);
  }

  // StorageProtocol: each key in its stored form.
#define SENTROVA_STORED_PROPERTY(Type, getter, setter)                           \
  std::optional<Type> getter() const override { return get<Type>(Key::getter); } \
  void setter(const Type& value) override { set(value, Key::getter); }
#define SENTROVA_STORED_SCALAR(Type, getter, setter)                             \
  std::optional<Type> getter() const override { return get<Type>(Key::getter); } \
  void setter(Type value) override { set(value, Key::getter); }
  SENTROVA_STORED_PROPERTY(Data, activatedByMode, setActivatedByMode)
  SENTROVA_STORED_PROPERTY(Data, flashMode, setFlashMode)
  SENTROVA_STORED_PROPERTY(Data, vibrationMode, setVibrationMode)
  SENTROVA_STORED_SCALAR(float, sensitivity, setSensitivity)
  SENTROVA_STORED_SCALAR(bool, flashEnabled, setFlashEnabled)
  SENTROVA_STORED_SCALAR(bool, soundEnabled, setSoundEnabled)
  SENTROVA_STORED_SCALAR(bool, vibarationEnabled, setVibarationEnabled)
  SENTROVA_STORED_PROPERTY(Data, duration, setDuration)
  SENTROVA_STORED_PROPERTY(Data, sound, setSound)
  SENTROVA_STORED_SCALAR(bool, howToTipShowed, setHowToTipShowed)
  SENTROVA_STORED_SCALAR(bool, backTipShowed, setBackTipShowed)
  SENTROVA_STORED_SCALAR(bool, settingsTipShowed, setSettingsTipShowed)
  SENTROVA_STORED_SCALAR(bool, settingsTopTipShowed, setSettingsTopTipShowed)
  SENTROVA_STORED_SCALAR(bool, soundsTipShowed, setSoundsTipShowed)
  SENTROVA_STORED_SCALAR(bool, swipeTipShowed, setSwipeTipShowed)
  SENTROVA_STORED_SCALAR(bool, onboardingWasShowen, setOnboardingWasShowen)
  SENTROVA_STORED_PROPERTY(Data, findByType, setFindByType)
  SENTROVA_STORED_SCALAR(float, findSensitivity, setFindSensitivity)
  SENTROVA_STORED_PROPERTY(std::vector<Date>, history, setHistory)
  SENTROVA_STORED_SCALAR(bool, firstOpen, setFirstOpen)
#undef SENTROVA_STORED_SCALAR
#undef SENTROVA_STORED_PROPERTY

 private:
  static platform::foundation::UserDefaults& store() {
    return platform::foundation::UserDefaults::standard();
  }
};

template <>
struct EnumCases<Defaults::Key> {
  using K = Defaults::Key;
  static constexpr std::array<EnumCase<K>, 20> table{{
      {K::activatedByMode, "activatedByMode"},
      {K::flashMode, "flashMode"},
      {K::vibrationMode, "vibrationMode"},
      {K::sensitivity, "sensitivity"},
      {K::flashEnabled, "flashEnabled"},
      {K::soundEnabled, "soundEnabled"},
      {K::vibarationEnabled, "vibarationEnabled"},
      {K::duration, "duration"},
      {K::sound, "sound"},
      {K::howToTipShowed, "howToTipShowed"},
      {K::backTipShowed, "backTipShowed"},
      {K::settingsTipShowed, "settingsTipShowed"},
      {K::settingsTopTipShowed, "settingsTopTipShowed"},
      {K::soundsTipShowed, "soundsTipShowed"},
      {K::swipeTipShowed, "swipeTipShowed"},
      {K::onboardingWasShowen, "onboardingWasShowen"},
      {K::findByType, "findByType"},
      {K::findSensitivity, "findSensitivity"},
      {K::history, "history"},
      {K::firstOpen, "firstOpen"},
  }};
};

constexpr std::array<Defaults::Key, 20> Defaults::allKeys() { return allCases<Key>(); }
constexpr std::string_view Defaults::rawValue(Key key) { return caseName(key); }

}  // namespace sentrova
