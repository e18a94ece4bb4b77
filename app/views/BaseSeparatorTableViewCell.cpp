/*
 * Builds the separator once, in setupLayout, inside the content view rather than the cell itself,
 * so it lies in the same layer as the row's content.
 */
#include "views/BaseSeparatorTableViewCell.h"

#include "extensions/ColorExtensions.h"
#include "platform/ui/ConstraintMaker.h"

namespace sentrova {

namespace ui = platform::ui;

void BaseSeparatorTableViewCell::setupLayout() {
  auto& line = separatorViewView.get();
  line.setBackgroundColor(colorFromHex("CECECE"));
  line.layer().setCornerRadius(1);
  contentView().addSubview(separatorViewView());
  line.makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalToSuperview();
    make.height().equalTo(1);
    make.left().right().equalToSuperview().inset(30);
  });
}

}  // namespace sentrova
