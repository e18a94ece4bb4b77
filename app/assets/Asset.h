#pragma once
// Image assets of the application, addressed by fixed asset names. Users never spell an asset
// name themselves: they take the record from its accessor and load the image when they need it.
//
// Accessor names: the asset name's dot-separated parts in lower camel case ("dog.image" ->
// dogImage(), "tab.bar.one.icon" -> tabBarOneIcon()); a name that starts with a digit gets the
// prefix "asset" ("1.1.1.image" -> asset111Image(), "2.tf.show.image" -> asset2TfShowImage()).
// The names are kept exactly as the resources spell them ("hellow", "lauthing", "buttton",
// "gradiet", "pawall").

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"

namespace sentrova {

// One image of the application's own resources: its asset name and the folder (bundle) in
// which it is looked up. Made once, on first use of its accessor, and kept for the process.
struct ImageResource {
  std::string name;
  std::string bundle;  // the application's image folder, relative to the resources root

  // The picture, through the platform's named-image lookup (main thread). A missing picture
  // stops the program, naming it: there is no fallback.
  std::shared_ptr<const platform::gfx::Image> load() const {
    return platform::gfx::Image::named(name);
  }
};

// clang-format off
#define SENTROVA_IMAGE_ASSETS(X)                                                 \
  /* alarm sounds */                                                             \
  X(dogImage, "dog.image") X(dogSelectedImage, "dog.selected.image")             \
  X(dogActivatedFull, "dog.activated.full")                                      \
  X(catImage, "cat.image") X(catSelectedImage, "cat.selected.image")             \
  X(catActivatedFull, "cat.activated.full")                                      \
  X(policeImage, "police.image") X(policeSelectedImage, "police.selected.image") \
  X(policeActivatedFull, "police.activated.full")                                \
  X(bellsImage, "bells.image") X(bellsSelectedImage, "bells.selected.image")     \
  X(bellsActivatedFull, "bells.activated.full")                                  \
  X(helloImage, "hello.image") X(hellowSelectedImage, "hellow.selected.image")   \
  X(helloActivatedFull, "hello.activated.full")                                  \
  X(lauthingImage, "lauthing.image")                                             \
  X(laughingSelectedImage, "laughing.selected.image")                            \
  X(lauthingActivatedFull, "lauthing.activated.full")                            \
  X(alarmImage, "alarm.image") X(alarmSelectedImage, "alarm.selected.image")     \
  X(clockActivatedFull, "clock.activated.full")                                  \
  X(pianoImage, "piano.image") X(pianoSelectedImage, "piano.selected.image")     \
  X(pianoActivatedFull, "piano.activated.full")                                  \
  X(trainImage, "train.image") X(trainSelectedImage, "train.selected.image")     \
  X(trainActivatedFull, "train.activated.full")                                  \
  X(whistleImage, "whistle.image")                                               \
  X(whistleSelectedImage, "whistle.selected.image")                              \
  X(whistleActivatedFull, "whistle.activated.full")                              \
  /* find-by-sound types */                                                      \
  X(clapTypeImage, "clap.type.image") X(clapTypeSelected, "clap.type.selected")  \
  X(clapTypeActivatedFull, "clap.type.activated.full")                           \
  X(whistleTypeImage, "whistle.type.image")                                      \
  X(whistleTypeSelectedImage, "whistle.type.selected.image")                     \
  X(whistleTypeActivatedFull, "whistle.type.activated.full")                     \
  /* tab bar */                                                                  \
  X(tabBarOneIcon, "tab.bar.one.icon")                                           \
  X(tabBarOneSelectedIcon, "tab.bar.one.selected.icon")                          \
  X(tabBarTwoIcon, "tab.bar.two.icon")                                           \
  X(tabBarTwoSelectedIcon, "tab.bar.two.selected.icon")                          \
  X(tabBarThreeIcon, "tab.bar.three.icon")                                       \
  X(tabBarThreeSelectedIcon, "tab.bar.three.selected.icon")                      \
  X(tabBarFourIcon, "tab.bar.four.icon")                                         \
  X(tabBarFourSelectedIcon, "tab.bar.four.selected.icon")                        \
  /* screens and controls */                                                     \
  X(splashAlarmImage, "splash.alarm.image")                                      \
  X(backIcon, "back.icon")                                                       \
  X(whiteButtonBack, "white.button.back")                                        \
  X(sliderIcon, "slider.icon")                                                   \
  X(continueNextIcon, "continue.next.icon")                                      \
  X(buttonDarkGradietColor, "button.dark.gradiet.color")                         \
  X(playButtonClearBackIcon, "play.button.clear.back.icon")                      \
  X(playButtonSelectedBackIcon, "play.button.selected.back.icon")                \
  X(stopButtonClearBackIcon, "stop.button.clear.back.icon")                      \
  X(stopButtonSelectedBackIcon, "stop.button.selected.back.icon")                \
  X(findButtonGradientImage, "find.button.gradient.image")                       \
  X(findButttonIcon, "find.buttton.icon")                                        \
  X(findSelectedCheckboxTypeIcon, "find.selected.checkbox.type.icon")            \
  X(findUnselectedCheckboxTypeIcon, "find.unselected.checkbox.type.icon")        \
  X(historyDeleteIcon, "history.delete.icon")                                    \
  X(checkboxIcon, "checkbox.icon")                                               \
  X(checkboxSelectedIcon, "checkbox.selected.icon")                              \
  /* introduction flows */                                                       \
  X(paywallChargeImage, "paywall.charge.image")                                  \
  X(paywallChargeLongImage, "paywall.charge.long.image")                         \
  X(paywallPocketImage, "paywall.pocket.image")                                  \
  X(paywallPocketLongImage, "paywall.pocket.long.image")                         \
  X(paywallMotionImage, "paywall.motion.image")                                  \
  X(paywallMotionLongImage, "paywall.motion.long.image")                         \
  X(pawallAlertImage, "pawall.alert.image")                                      \
  X(pawallAlertLongImage, "pawall.alert.long.image")                             \
  X(closeIcon, "close.icon")                                                     \
  /* question-based flows */                                                     \
  X(asset111Image, "1.1.1.image") X(asset112Image, "1.1.2.image")                \
  X(asset113Image, "1.1.3.image") X(asset114Image, "1.1.4.image")                \
  X(asset115Image, "1.1.5.image") X(asset116Image, "1.1.6.image")                \
  X(asset123, "1.2.3") X(asset124, "1.2.4") X(asset125, "1.2.5")                 \
  X(asset128, "1.2.8")                                                           \
  X(asset211Image, "2.1.1.image") X(asset212Image, "2.1.2.image")                \
  X(asset213Image, "2.1.3.image") X(asset214Image, "2.1.4.image")                \
  X(asset215Image, "2.1.5.image") X(asset216Image, "2.1.6.image")                \
  X(asset217Image, "2.1.7.image") X(asset218Image, "2.1.8.image")                \
  X(asset219Image, "2.1.9.image")                                                \
  X(asset2BackImage, "2.back.image")                                             \
  X(onboardingTypeOneFirstImage, "onboarding.type.one.first.image")              \
  X(onboardingTypeTwoFirstImage, "onboarding.type.two.first.image")              \
  X(asset2TfShowImage, "2.tf.show.image") X(asset2TfHideImage, "2.tf.hide.image") \
  X(asset1FinalBackImage, "1.final.back.image")                                  \
  X(asset2FinalBackImage, "2.final.back.image")                                  \
  X(onboardingCheckboxIcon, "onboarding.checkbox.icon")                          \
  X(onboardingCheckboxSelectedIcon, "onboarding.checkbox.selected.icon")
// clang-format on

struct Asset {
#define SENTROVA_DECLARE_IMAGE_ASSET(accessor, assetName) static const ImageResource& accessor();
  SENTROVA_IMAGE_ASSETS(SENTROVA_DECLARE_IMAGE_ASSET)
#undef SENTROVA_DECLARE_IMAGE_ASSET

  // Every record, in the order above (for checks that every asset has a file).
  static const std::vector<const ImageResource*>& all();

  // The folder, relative to the resources root, that holds the application's images.
  static const std::string& resourceBundle();
};

}  // namespace sentrova
