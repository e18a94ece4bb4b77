/*
 * A spacer that derives from the plain table cell instead of BaseTableViewCell, so it has no
 * model, subscriptions or layout and binding steps.
 */
#pragma once
// A blank row whose height the owning table decides.

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "views/BaseTableViewCell.h"

namespace sentrova {

class BaseSpaceTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "BaseSpaceTableViewCell";
  using TableViewCell::TableViewCell;

  // Same shape as BaseTableViewCell::create, so registerCell and dequeueCell work with this class
  // too; it runs only setupAppearance.
  template <class Cell>
  static std::shared_ptr<Cell> create(std::string identifier = Cell::kReuseIdentifier) {
    auto cell = std::make_shared<Cell>(std::move(identifier));
    cell->setupAppearance();
    return cell;
  }
  virtual void setupAppearance() { applyBaseCellAppearance(*this); }
};

}  // namespace sentrova
