/*
 * Places the find button in the cell's content view and passes its taps on through the cell's own
 * tapped callback.
 */
#include "screens/main/MainFindTableViewCell.h"

#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;

void MainFindTableViewCell::setupLayout() {
  auto& button = buttonView();
  contentView().addSubview(button);
  button.makeConstraints([](ui::ConstraintMaker& make) {
    // With the 52-point button, 8 points above leaves 14 of the 74-point row below it.
    make.top().equalToSuperview().offset(8);
    make.left().right().equalToSuperview().inset(18);
  });
}

void MainFindTableViewCell::setupBindings() {
  // tapped is read at tap time, so it may be set after the bindings; when it is unset the tap is
  // dropped.
  buttonView().tapped = weakly(*this, [](MainFindTableViewCell& self) {
    if (self.tapped) self.tapped();
  });
}

}  // namespace sentrova
