/*
 * Runs the alarm tab's list and its reactions to taps. viewDidLoad fills dataSource, and the table
 * callbacks read it section by section. Each sound row gets its two flags from the view model and
 * from the stored sound. The select, play and stop callbacks first stop the detection service,
 * then update the stored sound or the playing preview, then reload the whole table so every row
 * reads both again. Tips go through showNextTipIfNeeded: on each appearance, after a row is
 * chosen, and after the sounds tip is tapped.
 */
#include "screens/main/MainViewController.h"

#include "extensions/ViewControllerExtensions.h"
#include "extensions/Weakly.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "screens/find/FindViewController.h"
#include "screens/howtouse/HowToUseViewController.h"
#include "screens/main/MainFindTableViewCell.h"
#include "screens/main/SettingsTabAnchoring.h"
#include "screens/settings/SettingsViewController.h"
#include "screens/timer/TimerViewController.h"
#include "services/AudioPlayerService.h"
#include "services/DetectionService.h"
#include "services/FlashlightManager.h"
#include "services/LocalizationManager.h"
#include "services/TipFlags.h"
#include "views/BaseSeparatorTableViewCell.h"
#include "views/BaseSpaceTableViewCell.h"
#include "views/Tip.h"

namespace sentrova {

namespace ui = platform::ui;
using Sound = MainViewModel::Sound;

std::shared_ptr<ui::TableView> MainViewController::makeTableView() {
  // Turns separators off and sizes the header to the screen width at MainHeaderView::kHeight; a
  // 20-point footer view closes the list.
  auto tableView = std::make_shared<ui::TableView>(ui::TableView::Style::plain);
  auto& table = *tableView;
  table.separatorStyle = ui::TableView::SeparatorStyle::none;
  table.delegate = *this;
  table.dataSource = *this;
  headerView().setFrame(
      {0, 0, ui::DeviceProfile::current().screenSize.width, MainHeaderView::kHeight});
  table.setTableHeaderView(headerView());
  // Registers each cell type that cellForRow dequeues.
  registerCell<MainTableViewCell>(table);
  registerCell<MainFindTableViewCell>(table);
  registerCell<BaseSeparatorTableViewCell>(table);
  registerCell<BaseSpaceTableViewCell>(table);
  table.setTableFooterView(ui::View::make({0, 0, 0, kFooterHeight}));
  return tableView;
}

Sound MainViewController::storedSound() const {
  // Nothing stored, or a value that does not decode, reads as dogBarking.
  return viewModel->defaults.getCodable<Sound>(Defaults::Key::sound).value_or(Sound::dogBarking);
}

void MainViewController::setupAppearance() { whiteAppearance(*this); }

void MainViewController::setupLayout() {
  auto& bar = navBarView();
  auto& table = tableView();
  view().addSubview(navBarView());
  view().addSubview(tableView());
  // The bar covers the safe area plus 90 points, so a 47-point safe-area top gives a 137-point
  // bar.
  const double barHeight =
      firstWindowSafeAreaTop("MainViewController") + kBarHeightBelowSafeAreaTop;
  bar.makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    make.height().equalTo(barHeight);
  });
  table.makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(bar.bottomAnchor());
    make.left().right().bottom().equalToSuperview();
  });
}

void MainViewController::setupBindings() {
  navBarView().settingsButtonTapped =
      weakly(*this, [](MainViewController& self) { self.openSettings(); });
  navBarView().settingsButtonTappedByTip = [] {};
  headerView().howToUseButtonTapped =
      weakly(*this, [](MainViewController& self) { self.openHowToUse(); });
  DetectionService::shared().setNeedShowTimerPopUp(
      weakly(*this, [](MainViewController& self) { self.presentTimer(); }));
  AudioPlayerService::shared().setFinishedForMain(
      weakly(*this, [](MainViewController& self) { self.previewFinished(); }));
}

void MainViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Creates four sections: a 12-point space, a 1-point line, a 14-point space and the sounds, with
  // one row per enum case in the order of EnumCases<Sound>::table.
  dataSource = {Section::space(12), Section::separator(), Section::space(14),
                Section::sounds(std::vector<Sound>(EnumCases<Sound>::table.size()))};
  auto& sounds = dataSource.back().items;
  for (std::size_t i = 0; i < sounds.size(); ++i) sounds[i] = EnumCases<Sound>::table[i].value;
  tableView().reloadData();
}

void MainViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // The answer is not needed here: a refusal shows up when the pocket mode is armed.
  FlashlightManager::shared().checkCameraPermission([](bool) {});
  showNextTipIfNeeded();
}

void MainViewController::showNextTipIfNeeded() {
  // Tips point at views where they are now.
  view().layoutIfNeeded();
  // Only the first tip whose flag is unset is shown, and the rest wait for a later call. The order
  // is how-to, settings, sounds, swipe.
  if (!tipShowed(Defaults::Key::howToTipShowed)) {
    headerView().showHowToTip();
    return;
  }
  if (!tipShowed(Defaults::Key::settingsTopTipShowed)) {
    // Only a parent with the tab bar's settings item can take this tip; without it the tips
    // after it stay reachable.
    if (auto* tabBar = dynamic_cast<SettingsTabAnchoring*>(parent())) {
      navBarView().showSettingsTip(tabBar->settingsItemView());
      return;
    }
  }
  if (!tipShowed(Defaults::Key::soundsTipShowed)) {
    showSoundsTip();
    return;
  }
  // Once all four flags are set, a call does nothing beyond the layout pass.
  if (!tipShowed(Defaults::Key::swipeTipShowed)) headerView().showSwipeTip();
}

void MainViewController::showSoundsTip() {
  // Only visible rows are searched. If the cat row is off screen, no tip is made and the flag
  // stays unset, so a later call tries again.
  for (const auto& visible : tableView().visibleCells()) {
    auto* cell = dynamic_cast<MainTableViewCell*>(visible.get());
    if (!cell) continue;
    // Every other row, and any row that already holds a tip, dismisses the tip it shows. A reused
    // row keeps its tooltip object, so it never gets a second one.
    if (cell->model() != Sound::catMeow || cell->tipView) {
      if (cell->tipView) cell->tipView->dismiss();
      continue;
    }
    // The row is handed to the tooltip and handles its tap and dismissal, which write the sounds
    // flag.
    cell->tipView = std::make_shared<ui::TooltipView>(
        LocalizationManager::shared().localized("tooltip_pick_sound"), Tip::preferences(), *cell);
    // The tip points at the row's title and is shown within the row's superview; a row that is not
    // in a view gets none.
    if (auto* table = cell->superview()) cell->tipView->show(cell->titleLabel.get(), *table);
  }
}

void MainViewController::pushAnimated(std::shared_ptr<ui::ViewController> screen) {
  // The reference cast throws std::bad_cast for a screen that is not Presentable.
  dynamic_cast<Presentable&>(*screen).setPresentationStyle(BasePresentationStyle::push(true));
  router->push(std::move(screen), true);
}

void MainViewController::openHowToUse() {
  pushAnimated(makeScreen<HowToUseViewController>(std::make_shared<BaseViewModel>()));
}

void MainViewController::openSettings() {
  pushAnimated(makeScreen<SettingsViewController>(std::make_shared<SettingsViewModel>(Defaults())));
}

void MainViewController::openFind() {
  // Stops a running alarm before leaving for the find screen.
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false}, "go to find");
  pushAnimated(makeScreen<FindViewController>(std::make_shared<FindViewModel>(Defaults())));
}

void MainViewController::presentTimer() {
  // Shows a square pop-up, TimerViewController::kSide on each side, that neither a tap outside nor
  // a swipe closes.
  router->present(makeScreen<TimerViewController>(std::make_shared<BaseViewModel>()),
                  BasePresentationStyle::popUp({.animated = true,
                                                .width = TimerViewController::kSide,
                                                .height = TimerViewController::kSide,
                                                .dismissOnTap = false,
                                                .dismissOnSwipe = false}));
}

void MainViewController::selected(Sound sound) { soundSelected(sound); }

void MainViewController::soundSelected(Sound sound) {
  // This runs first, so choosing the sound that is already chosen still moves the tips on.
  showNextTipIfNeeded();
  if (sound == storedSound()) return;
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false},
      "MainTableViewCellDelegate selected");
  // Changing the sound also ends any preview. The new value is flushed to storage at once, and
  // then the header switch and the rows show it.
  viewModel->setIsPlayingSound(std::nullopt);
  viewModel->defaults.setCodable(sound, Defaults::Key::sound);
  platform::foundation::UserDefaults::standard().synchronize();
  headerView().setSelectedSound(switchItamable(sound));
  tableView().reloadData();
}

void MainViewController::playTapped(Sound sound) {
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false},
      "MainTableViewCellDelegate playTapped");
  // The previewed sound becomes the playing one, so after the reload its row shows the stop
  // picture.
  viewModel->setIsPlayingSound(sound);
  tableView().reloadData();
}

void MainViewController::stopTapped() {
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false},
      "MainTableViewCellDelegate stopTapped");
  viewModel->setIsPlayingSound(std::nullopt);
  tableView().reloadData();
}

void MainViewController::previewFinished() {
  // The engine has already started the alarm sound again: leave it playing.
  if (DetectionService::shared().isActivated) return;
  viewModel->setIsPlayingSound(std::nullopt);
  tableView().reloadData();
}

int MainViewController::numberOfSections(ui::TableView&) {
  return static_cast<int>(dataSource.size());
}

int MainViewController::numberOfRows(ui::TableView&, int section) {
  const Section& s = dataSource[static_cast<std::size_t>(section)];
  // Only the sounds section has one row per item; the space, line and find sections have one row
  // each.
  return s.kind == Section::Kind::items ? static_cast<int>(s.items.size()) : 1;
}

double MainViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
  const Section& s = dataSource[static_cast<std::size_t>(indexPath.section)];
  switch (s.kind) {
    case Section::Kind::items:
      // Space rows take their section's own height, and the line row is 1 point high.
      return MainTableViewCell::kRowHeight;
    case Section::Kind::space:
      return s.height;
    case Section::Kind::find:
      return MainFindTableViewCell::kRowHeight;
    case Section::Kind::separator:
      return 1;
  }
  // Reached only for a kind outside the four cases.
  return 0;
}

std::shared_ptr<ui::TableViewCell> MainViewController::cellForRow(ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
  const Section& s = dataSource[static_cast<std::size_t>(indexPath.section)];
  switch (s.kind) {
    case Section::Kind::items: {
      const Sound sound = s.items[static_cast<std::size_t>(indexPath.row)];
      auto cell = dequeueCell<MainTableViewCell>(table, indexPath);
      // Both flags are set before setModel because configure reads them for colours, pictures and
      // the play button. When no preview plays, isPlayingSound() matches no sound, so every row
      // shows play.
      cell->isPlayingSound = viewModel->isPlayingSound() == sound;
      cell->isSelectedSound = sound == storedSound();
      cell->setModel(sound);
      // The delegate is set again on each dequeue because rows are reused.
      cell->delegate = *this;
      return cell;
    }
    case Section::Kind::find: {
      auto cell = dequeueCell<MainFindTableViewCell>(table, indexPath);
      cell->tapped = weakly(*this, [](MainViewController& self) { self.openFind(); });
      return cell;
    }
    case Section::Kind::space:
      return dequeueCell<BaseSpaceTableViewCell>(table, indexPath);
    case Section::Kind::separator:
      return dequeueCell<BaseSeparatorTableViewCell>(table, indexPath);
  }
  return nullptr;
}

}  // namespace sentrova
