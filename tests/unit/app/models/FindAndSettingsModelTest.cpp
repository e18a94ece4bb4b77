/*
 * Checks the enumeration helpers for the find-by type and the three settings modes: the order of
 * allCases, the exact, case-sensitive caseName/caseNamed pair, the title keys, and the image names
 * and geometry that switchItamable gives each find-by type. Also checks that parseOnboardingType
 * maps remote strings to onboarding types regardless of letter case, and falls back to
 * standartAnimated for anything else.
 */
#include <gtest/gtest.h>

#include "models/FindViewModel.h"
#include "models/OnboardingType.h"
#include "models/SettingsViewModel.h"

namespace sentrova {
namespace {

using FindByType = FindViewModel::FindByType;

TEST(FindByTypeModel, PicturesAndGeometryOfBothTypes) {
  EXPECT_EQ(allCases<FindByType>(),
            (std::array<FindByType, 2>{FindByType::clap, FindByType::whistle}));
  EXPECT_EQ(caseName(FindByType::clap), "clap");
  // caseNamed matches the exact case name, so a capitalised "Clap" is not found.
  EXPECT_EQ(caseNamed<FindByType>("Clap"), std::nullopt);

  const SwitchItamable clap = switchItamable(FindByType::clap);
  EXPECT_EQ(image(FindByType::clap).name, "clap.type.image");
  EXPECT_EQ(clap.selectedImage->name, "clap.type.selected");  // no ".image" ending
  EXPECT_EQ(clap.activatedImage->name, "clap.type.activated.full");
  // placement() scales the size, right padding and centre offset by imageScale. At 1.25, clap's
  // 89x98 grows accordingly, its -15 offset becomes -18.75, and its padding of 0 stays 0.
  EXPECT_EQ(clap.placement(), (SwitchItamable::Placement{{89 * 1.25, 98 * 1.25}, 0, -15 * 1.25}));

  const SwitchItamable whistle = switchItamable(FindByType::whistle);
  EXPECT_EQ(image(FindByType::whistle).name, "whistle.type.image");
  EXPECT_EQ(whistle.selectedImage->name, "whistle.type.selected.image");
  EXPECT_EQ(whistle.activatedImage->name, "whistle.type.activated.full");
  // Whistle has scale 1.4 with zero padding and zero offset, so only the size changes: 89x70
  // becomes 124.6x98.
  EXPECT_EQ(whistle.placement(), (SwitchItamable::Placement{{89 * 1.4, 70 * 1.4}, 0, 0}));
  // All four geometry values are present for both types.
  for (const auto& item : {clap, whistle}) {
    EXPECT_TRUE(item.imageSize && item.imageRightPadding && item.imageCenterYOffset &&
                item.imageScale);
  }
}

TEST(SettingsModes, CasesInOrderWithTitleKeys) {
  using A = SettingsViewModel::ActivatedByMode;
  using F = SettingsViewModel::FlashMode;
  using V = SettingsViewModel::VibrationMode;
  EXPECT_EQ(allCases<A>(),
            (std::array<A, 3>{A::chargingRemote, A::motionDetect, A::takeOutOfPocket}));
  EXPECT_EQ(titleKey(A::chargingRemote), "option_charging_remove");
  EXPECT_EQ(titleKey(A::motionDetect), "option_motion_detect");
  EXPECT_EQ(titleKey(A::takeOutOfPocket), "option_take_out_pocket");
  EXPECT_EQ(caseName(A::takeOutOfPocket), "takeOutOfPocket");

  EXPECT_EQ(allCases<F>(), (std::array<F, 3>{F::defaultMode, F::discoMode, F::sosMode}));
  // The flash and vibration default modes share the key "option_default".
  EXPECT_EQ(titleKey(F::defaultMode), "option_default");
  EXPECT_EQ(titleKey(F::discoMode), "option_disco");
  EXPECT_EQ(titleKey(F::sosMode), "option_sos");

  EXPECT_EQ(allCases<V>(), (std::array<V, 2>{V::defaultMode, V::strongMode}));
  EXPECT_EQ(titleKey(V::defaultMode), "option_default");
  EXPECT_EQ(titleKey(V::strongMode), "option_vibration_strong");

  // A case name of another enumeration is not a case of this one.
  EXPECT_EQ(caseNamed<A>("defaultMode"), std::nullopt);
  EXPECT_EQ(caseNamed<F>("strongMode"), std::nullopt);
  EXPECT_EQ(caseNamed<F>("sosMode"), F::sosMode);
}

// Matching ignores letter case ("13_SCREENS_BLUE", "Standart") but not spaces or spelling. "
// standart", "standard", empty text and non-ASCII text all fall back to standartAnimated.
TEST(OnboardingTypeParse, RemoteValuesInAnyCase) {
  using O = OnboardingType;
  const std::pair<const char*, O> cases[] = {
      {"standart", O::standart},
      {"standart_animated", O::standartAnimated},
      {"9_screens_dark", O::nineScreensDark},
      {"13_screens_dark", O::thirteenScreensDark},
      {"9_screens_blue", O::nineScreensBlue},
      {"13_screens_blue", O::thirteenScreensBlue},
      {"13_SCREENS_BLUE", O::thirteenScreensBlue},
      {"Standart", O::standart},
      {"standard", O::standartAnimated},
      {" standart", O::standartAnimated},
      {"", O::standartAnimated},
      {"9_экраны", O::standartAnimated},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parseOnboardingType(text), expected) << text;
  }
}

}  // namespace
}  // namespace sentrova
