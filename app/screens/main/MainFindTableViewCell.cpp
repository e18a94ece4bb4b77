#include "screens/main/MainFindTableViewCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "views/Weakly.h"

namespace sentrova {

namespace ui = platform::ui;

FindButtonView& MainFindTableViewCell::buttonView() {
  if (!buttonView_) buttonView_ = BaseView::create<FindButtonView>();
  return *buttonView_;
}

void MainFindTableViewCell::setupLayout() {
  auto& button = buttonView();
  contentView().addSubview(buttonView_);
  button.makeConstraints([](ui::ConstraintMaker& make) {
    make.top().equalToSuperview().offset(8);
    make.left().right().equalToSuperview().inset(18);
  });
}

void MainFindTableViewCell::setupBindings() {
  buttonView().tapped = weakly(*this, [](MainFindTableViewCell& self) {
    if (self.tapped) self.tapped();
  });
}

}  // namespace sentrova
