/*
 * Maps each tab to its title key and its two icons, all chosen in one switch in `look` so that the
 * three public lookups always agree. The tab bar reads these to draw each item, plain or selected.
 */
#include "screens/tabbar/TabBarViewModel.h"

namespace sentrova {

using ViewType = TabBarViewModel::ViewType;

namespace {

struct TabLook {
  std::string_view titleKey;
  const ImageResource& icon;
  const ImageResource& selectedIcon;
};

// `settings` breaks out to the shared return after the switch, so every path returns a look, even
// a value outside the enum, which gets the settings title and icons.
TabLook look(ViewType type) {
  switch (type) {
    case ViewType::main:
      return {"tabbar_sentrova", Asset::tabBarOneIcon(), Asset::tabBarOneSelectedIcon()};
    case ViewType::history:
      return {"tabbar_history", Asset::tabBarTwoIcon(), Asset::tabBarTwoSelectedIcon()};
    case ViewType::find:
      return {"tabbar_findphone", Asset::tabBarThreeIcon(), Asset::tabBarThreeSelectedIcon()};
    case ViewType::settings:
      break;
  }
  return {"tabbar_settings", Asset::tabBarFourIcon(), Asset::tabBarFourSelectedIcon()};
}

}  // namespace

std::string_view titleKey(ViewType type) { return look(type).titleKey; }
const ImageResource& icon(ViewType type) { return look(type).icon; }
const ImageResource& selectedIcon(ViewType type) { return look(type).selectedIcon; }

}  // namespace sentrova
