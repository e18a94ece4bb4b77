#pragma once
// The alarm tab: the main title bar over a table whose header holds the slide-to-arm switch and
// whose rows list the ten alarm sounds with their previews. Loading it installs two closures on
// the services: the arming countdown (shown when the engine starts arming) and the end of a
// preview. It stores the chosen sound, stops a running alarm
// before changing the sound or a preview, asks for the camera permission each time it appears, and
// leads a new user through four tips, one at a time, each until its flag is set.

#include <memory>
#include <vector>

#include "extensions/Lazy.h"
#include "models/MainViewModel.h"
#include "platform/ui/TableView.h"
#include "screens/main/MainHeaderView.h"
#include "screens/main/MainNavBarView.h"
#include "screens/main/MainRouter.h"
#include "screens/main/MainTableViewCell.h"
#include "views/BaseViewController.h"

namespace sentrova {

class MainViewController : public BaseViewController<MainViewModel, MainRouter>,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public MainTableViewCellDelegate {
 public:
  static constexpr double kBarHeightBelowSafeAreaTop = 90;
  static constexpr double kFooterHeight = 20;

  // One table section each.
  struct Section {
    enum class Kind { items, space, find, separator };
    Kind kind;
    std::vector<MainViewModel::Sound> items;  // items
    double height = 0;                        // space
    static Section space(double height) { return {Kind::space, {}, height}; }
    static Section separator() { return {Kind::separator, {}, 0}; }
    static Section find() { return {Kind::find, {}, 0}; }
    static Section sounds(std::vector<MainViewModel::Sound> items) {
      return {Kind::items, std::move(items), 0};
    }
  };

  using BaseViewController::BaseViewController;

  Lazy<MainNavBarView> navBarView{[] { return BaseView::create<MainNavBarView>(); }};
  Lazy<MainHeaderView> headerView{
      [this] { return BaseView::create<MainHeaderView>(switchItamable(storedSound())); }};
  Lazy<platform::ui::TableView> tableView{[this] { return makeTableView(); }};
  std::vector<Section> dataSource;

  void showNextTipIfNeeded() override;

  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // Routes. Nothing on the screen leads to the settings and find routes: the title bar has no
  // settings button and the list holds no find row.
  void openHowToUse();
  void openSettings();
  void openFind();
  void presentTimer();

  // The sound rows.
  void selected(MainViewModel::Sound sound) override;
  void playTapped(MainViewModel::Sound sound) override;
  void stopTapped() override;
  void soundSelected(MainViewModel::Sound sound);
  void previewFinished();

  // The table.
  int numberOfSections(platform::ui::TableView& table) override;
  int numberOfRows(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(
      platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
  double heightForRow(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;

  // The stored "sound"; not set reads as the dog.
  MainViewModel::Sound storedSound() const;

 private:
  std::shared_ptr<platform::ui::TableView> makeTableView();
  void showSoundsTip();
  // Pushes `screen` onto the tab bar's navigation stack, animated.
  void pushAnimated(std::shared_ptr<platform::ui::ViewController> screen);
};

}  // namespace sentrova
