#pragma once
// The tab bar's model: no state of its own, and the four tabs with their titles and icons.

#include <array>
#include <string_view>

#include "assets/Asset.h"
#include "models/BaseViewModel.h"
#include "models/EnumCases.h"

namespace sentrova {

class TabBarViewModel : public BaseViewModel {
 public:
  // The tabs, in the order the bar shows them.
  enum class ViewType { main, history, find, settings };
};

template <>
struct EnumCases<TabBarViewModel::ViewType> {
  using T = TabBarViewModel::ViewType;
  static constexpr std::array<EnumCase<T>, 4> table{
      {{T::main, "main"}, {T::history, "history"}, {T::find, "find"}, {T::settings, "settings"}}};
};

// The key of the tab's title in the texts.
std::string_view titleKey(TabBarViewModel::ViewType type);
// The plain icon and the one shown while the tab is selected.
const ImageResource& icon(TabBarViewModel::ViewType type);
const ImageResource& selectedIcon(TabBarViewModel::ViewType type);

}  // namespace sentrova
