#pragma once
// The base of the application's table cells: a white row without selection look and without the
// table's own separator line; set-up steps run once when the cell is made (`create`), and the
// cell redraws itself (`configure`) on every write of a present model. Reuse cancels the cell's
// subscriptions; the model stays until the next write.
//
// Every cell class names its reuse identifier after itself, and tables register and dequeue it
// with `registerCell<Cell>(table)` and `dequeueCell<Cell>(table, indexPath)`.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Publisher.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace sentrova {

// The shared appearance of the bases: interaction on the content view, white background, the
// separator pushed off the row's width, no selection look.
void applyBaseCellAppearance(platform::ui::TableViewCell& cell);

template <class Model>
class BaseTableViewCell : public platform::ui::TableViewCell {
 public:
  explicit BaseTableViewCell(std::string reuseIdentifier)
      : TableViewCell(std::move(reuseIdentifier)) {}

  template <class Cell>
  static std::shared_ptr<Cell> create(std::string reuseIdentifier = Cell::kReuseIdentifier) {
    auto cell = std::make_shared<Cell>(std::move(reuseIdentifier));
    cell->setup();
    return cell;
  }

  platform::foundation::Subscriptions cancellables;

  const std::optional<Model>& model() const { return model_; }
  void setModel(std::optional<Model> model) {
    model_ = std::move(model);
    if (model_) configure(*model_);
  }

  virtual void setupAppearance() { applyBaseCellAppearance(*this); }
  virtual void setupLayout() {}
  virtual void setupBindings() {}
  virtual void configure(const Model&) {}
  virtual void setup() {
    setupAppearance();
    setupLayout();
    setupBindings();
  }

  void prepareForReuse() override {
    TableViewCell::prepareForReuse();
    cancellables.clear();
  }

 private:
  std::optional<Model> model_;
};

// The plain list of a screen that is its own data source and delegate: no separator lines, an
// empty footer `footerHeight` high.
template <class Screen>
std::shared_ptr<platform::ui::TableView> makeScreenTable(Screen& screen, double footerHeight) {
  auto table = std::make_shared<platform::ui::TableView>(platform::ui::TableView::Style::plain);
  table->separatorStyle = platform::ui::TableView::SeparatorStyle::none;
  table->delegate = screen;
  table->dataSource = screen;
  table->setTableFooterView(platform::ui::View::make({0, 0, 0, footerHeight}));
  return table;
}

template <class Cell>
void registerCell(platform::ui::TableView& table) {
  table.registerCell(Cell::kReuseIdentifier, [] { return Cell::template create<Cell>(); });
}

template <class Cell>
std::shared_ptr<Cell> dequeueCell(platform::ui::TableView& table,
                                  platform::ui::IndexPath indexPath) {
  return table.dequeue<Cell>(Cell::kReuseIdentifier, indexPath);
}

}  // namespace sentrova
