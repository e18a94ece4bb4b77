#pragma once
// The history tab: every moment the alarm went off, oldest first, in a blue card with a delete
// button per row, a button that clears the whole list, a placeholder while the list is empty,
// and a link to the how-to-use guide. The list is read when the screen loads and again on
// "history_was_updated", after a delete and after clearing.

#include <memory>
#include <vector>

#include "extensions/Lazy.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "screens/history/HistoryNavBarView.h"
#include "screens/history/HistoryRouter.h"
#include "screens/history/HistoryViewModel.h"
#include "views/BaseViewController.h"
#include "views/BubbleButton.h"
#include "views/WhiteButtonView.h"

namespace sentrova {

// Clear-all loses the whole history: unlike the other bubble views it counts only a release
// on the button; a finger that slid off before lifting clears nothing.
class ClearAllButtonView : public WhiteButtonView {
 public:
  using WhiteButtonView::WhiteButtonView;
  void touchesEnded(const platform::ui::TouchList& touches,
                    const platform::ui::Event* event) override;
};

class HistoryViewController : public BaseViewController<HistoryViewModel, HistoryRouter>,
                              public platform::ui::TableViewDataSource,
                              public platform::ui::TableViewDelegate {
 public:
  struct Section {
    std::vector<platform::foundation::Date> items;
  };
  static constexpr double kRowHeight = 41;
  static constexpr double kFooterHeight = 50;
  // Keeps the last row clear of the clear-all button at the end of the list.
  static constexpr double kBottomInset = 30;

  explicit HistoryViewController(std::shared_ptr<HistoryViewModel> model);
  ~HistoryViewController() override;

  Lazy<HistoryNavBarView> navBarView;
  Lazy<platform::ui::View> containerView;
  Lazy<platform::ui::TableView> tableView;
  Lazy<BubbleButton> howToUseButton;
  Lazy<platform::ui::Label> emptyLabel;
  Lazy<ClearAllButtonView> clearAllButton;
  std::vector<Section> dataSource;

  void viewDidLoad() override;
  void setupAppearance() override;
  void setupLayout() override;
  void addObservers() override;
  void setupBindings() override;

  void historyWasUpdatedSelector();
  void reloadHistory();
  void clearAll();
  void deleteEntry(platform::foundation::Date date);
  void openHowToUse();

  // Table.
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRows(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(
      platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
  double heightForRow(platform::ui::TableView&, platform::ui::IndexPath) override;

 private:
  std::optional<platform::foundation::ObserverToken> observer_;
};

}  // namespace sentrova
