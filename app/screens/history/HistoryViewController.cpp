/*
 * Shows the stored alarm times in a blue card with a table, an empty-state label and a clear-all
 * button, with a link to the how-to-use screen below. reloadHistory is the single path from
 * storage to the screen: it rebuilds the one section and toggles the button and the label. Delete
 * and clear-all write storage, synchronize and reload. A notification observer reloads when the
 * history changes elsewhere, and the destructor removes it.
 */
#include "screens/history/HistoryViewController.h"

#include <algorithm>

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "extensions/LayerExtensions.h"
#include "extensions/Weakly.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Text.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Touch.h"
#include "screens/history/HistoryItemTableViewCell.h"
#include "screens/howtouse/HowToUseViewController.h"
#include "services/LocalizationManager.h"
#include "services/NotificationManager.h"

namespace sentrova {

namespace ui = platform::ui;
namespace fd = platform::foundation;

namespace {
std::string localized(std::string_view key) { return LocalizationManager::shared().localized(key); }
}  // namespace

void ClearAllButtonView::touchesEnded(const ui::TouchList& touches, const ui::Event* event) {
  // Only the first touch is checked; an empty list counts as outside.
  bool inside = !touches.empty() && bounds().contains(touches.front()->location(this));
  // Lifting the finger outside the button is treated as a cancel, so it does not count as a tap.
  if (inside)
    WhiteButtonView::touchesEnded(touches, event);
  else
    touchesCancelled(touches, event);
}

HistoryViewController::HistoryViewController(std::shared_ptr<HistoryViewModel> model)
    : BaseViewController(std::move(model)),
      navBarView([] { return BaseView::create<HistoryNavBarView>(); }),
      containerView([](ui::View& card) {
        card.setBackgroundColor(colorFromHex("277DFF"));
        card.layer().setCornerRadius(18);
        card.setClipsToBounds(true);
      }),
      tableView([this] {
        auto table = makeScreenTable(*this, kFooterHeight);
        registerCell<HistoryItemTableViewCell>(*table);
        // The clear-all button lies over the table's lower part, so the bottom inset lets the last
        // rows scroll clear of it.
        table->contentInset.bottom = kBottomInset;
        table->setBackgroundColor(ui::Color::clear());
        return table;
      }),
      howToUseButton([this](BubbleButton& button) {
        button.setTitle(localized("how_to_use") + "?");
        button.setTitleColor(colorFromHex("A1A1A1"));
        button.titleLabel().setFont(UIFont::font(UIFont::Onest::medium, 13));
        button.addTarget(*this, &HistoryViewController::openHowToUse,
                         ui::ControlEvent::touchUpInside);
      }),
      emptyLabel([](ui::Label& label) {
        label.setText(localized("history_empty"));
        label.setFont(UIFont::font(UIFont::Onest::bold, 21));
        label.setTextColor(ui::Color::white().withAlpha(0.3));
        label.setTextAlignment(platform::gfx::TextAlignment::center);
      }),
      clearAllButton([] {
        auto button =
            BaseView::create<ClearAllButtonView>(platform::gfx::uppercased(localized("clear_all")));
        applyShadow(button->layer(), ui::Color::black(), 0.155f, 0, 4, 9, 0);
        return button;
      }) {}

HistoryViewController::~HistoryViewController() {
  // The observer is removed only if it was registered.
  if (observer_) fd::NotificationCenter::defaultCenter().removeObserver(*observer_);
}

void HistoryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  reloadHistory();
}

void HistoryViewController::setupAppearance() { whiteAppearance(*this); }

void HistoryViewController::setupLayout() {
  ui::View& root = view();
  root.addSubview(navBarView());
  root.addSubview(containerView());
  // The table fills the card; clear-all and the empty label are added after it, so they draw on
  // top.
  containerView->addSubview(tableView());
  root.addSubview(howToUseButton());
  containerView->addSubview(clearAllButton());
  containerView->addSubview(emptyLabel());

  // The bar's height is the safe-area top plus 90, the same as on the find screen.
  double barHeight = ui::DeviceProfile::current().safeAreaInsets.top + 90;
  navBarView().makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    make.height().equalTo(barHeight);
  });
  containerView->makeConstraints([&](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(18);
    make.top().equalTo(navBarView().bottomAnchor()).offset(10);
    // The card stops 48 above the bottom; the how-to-use link then takes 13 + 20 of that, leaving
    // 15 below it.
    make.bottom().equalToSuperview().inset(48);
  });
  tableView().makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
  emptyLabel->makeConstraints([](ui::ConstraintMaker& make) { make.center().equalToSuperview(); });
  howToUseButton().makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(containerView->bottomAnchor()).offset(13);
    make.height().equalTo(20);
    make.centerX().equalToSuperview();
  });
  clearAllButton().makeConstraints([](ui::ConstraintMaker& make) {
    make.left().right().equalToSuperview().inset(31);
    make.bottom().equalToSuperview().inset(31);
  });
}

void HistoryViewController::addObservers() {
  // The returned token is kept in `observer_` so the destructor can remove it.
  observer_ = fd::NotificationCenter::defaultCenter().addObserver(
      NotificationManager<>::historyWasUpdated().name,
      weakly(*this, [](HistoryViewController& self, const fd::Notification&) {
        self.historyWasUpdatedSelector();
      }));
}

void HistoryViewController::setupBindings() {
  clearAllButton().tapped = weakly(*this, [](HistoryViewController& self) { self.clearAll(); });
}

void HistoryViewController::historyWasUpdatedSelector() { reloadHistory(); }

void HistoryViewController::reloadHistory() {
  // Anything but a list of dates under "history" reads as an empty list.
  auto dates = viewModel->storage.get<std::vector<fd::Date>>(Defaults::Key::history)
                   .value_or(std::vector<fd::Date>{});
  bool empty = dates.empty();
  // A single section holds all dates, in stored order.
  dataSource = {Section{std::move(dates)}};
  tableView().reloadData();
  // An empty history hides clear-all and shows the empty label; any entries do the opposite.
  clearAllButton().setHidden(empty);
  emptyLabel->setHidden(!empty);
}

void HistoryViewController::deleteEntry(fd::Date date) {
  auto& storage = viewModel->storage;
  // Storage is read again rather than `dataSource`, so the edit starts from what is stored.
  auto dates =
      storage.get<std::vector<fd::Date>>(Defaults::Key::history).value_or(std::vector<fd::Date>{});
  // Only the first equal date is removed; if none matches, nothing is written.
  auto found = std::find(dates.begin(), dates.end(), date);
  if (found == dates.end()) return;
  dates.erase(found);
  storage.set(std::move(dates), Defaults::Key::history);
  fd::UserDefaults::standard().synchronize();
  reloadHistory();
}

void HistoryViewController::clearAll() {
  // An empty list is stored rather than the key being removed.
  viewModel->storage.set(std::vector<fd::Date>{}, Defaults::Key::history);
  fd::UserDefaults::standard().synchronize();
  reloadHistory();
}

void HistoryViewController::openHowToUse() {
  // The how-to-use screen gets a fresh base view model and is pushed on this screen's router.
  auto screen = makeScreen<HowToUseViewController>(std::make_shared<BaseViewModel>());
  screen->setPresentationStyle(BasePresentationStyle::push(true));
  router->push(screen, true);
}

int HistoryViewController::numberOfSections(ui::TableView&) {
  return static_cast<int>(dataSource.size());
}

int HistoryViewController::numberOfRows(ui::TableView&, int section) {
  // A section outside the list has no rows.
  if (section < 0 || section >= static_cast<int>(dataSource.size())) return 0;
  return static_cast<int>(dataSource[static_cast<std::size_t>(section)].items.size());
}

std::shared_ptr<ui::TableViewCell> HistoryViewController::cellForRow(ui::TableView& table,
                                                                     ui::IndexPath indexPath) {
  auto cell = dequeueCell<HistoryItemTableViewCell>(table, indexPath);
  const auto& items = dataSource[static_cast<std::size_t>(indexPath.section)].items;
  // The row's date also comes back through `deleteTapped`, where it is matched by value.
  cell->setModel(items[static_cast<std::size_t>(indexPath.row)]);
  cell->deleteTapped =
      weakly(*this, [](HistoryViewController& self, fd::Date date) { self.deleteEntry(date); });
  return cell;
}

// Every row has the same height.
double HistoryViewController::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

}  // namespace sentrova
