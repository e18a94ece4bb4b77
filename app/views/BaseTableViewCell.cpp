/*
 * Holds the appearance step shared by BaseTableViewCell and BaseSpaceTableViewCell. Both run it
 * from their setupAppearance.
 */
#include "views/BaseTableViewCell.h"

#include "platform/ui/DeviceProfile.h"

namespace sentrova {

namespace ui = platform::ui;

void applyBaseCellAppearance(ui::TableViewCell& cell) {
  cell.contentView().setUserInteractionEnabled(true);
  cell.setBackgroundColor(ui::Color::white());
  // The width is read from the device profile on every call.
  cell.separatorInset = {0, ui::DeviceProfile::current().screenSize.width, 0, 0};
  cell.selectionStyle = ui::TableViewCell::SelectionStyle::none;
}

}  // namespace sentrova
