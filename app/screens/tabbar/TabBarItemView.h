#pragma once
// One item of the tab bar: the tab's plain icon (hidden while selected), its selected icon (shown
// only then) and its title under them, blue when selected, grey otherwise. A tap hands the tab to
// `tapped`; the item changes its own look only through `updateSelection`.

#include <functional>
#include <memory>

#include "extensions/Lazy.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screens/tabbar/TabBarViewModel.h"
#include "views/BaseView.h"

namespace sentrova {

class TabBarItemView : public BaseView {
 public:
  static constexpr const char* kSelectedColor = "277DFF";
  static constexpr const char* kColor = "A1A1A1";

  TabBarItemView(TabBarViewModel::ViewType viewType, bool selected)
      : viewType(viewType), selected(selected) {}

  Lazy<platform::ui::ImageView> imageView{
      [this](platform::ui::ImageView& image) { configureIcon(image); }};
  Lazy<platform::ui::ImageView> selectedImageView{
      [this](platform::ui::ImageView& image) { configureSelectedIcon(image); }};
  Lazy<platform::ui::Label> titleLabel{[](platform::ui::Label& label) { configureTitle(label); }};

  const TabBarViewModel::ViewType viewType;
  std::function<void(TabBarViewModel::ViewType)> tapped;
  bool selected;

  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  // Colours the title and shows the icon that fits `selected`.
  virtual void updateSelection();
  // The tap recogniser's action.
  void tapGestureSelector();

 private:
  void configureIcon(platform::ui::ImageView& image);
  void configureSelectedIcon(platform::ui::ImageView& image);
  static void configureTitle(platform::ui::Label& label);
};

}  // namespace sentrova
