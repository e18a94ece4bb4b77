/*
 * Runs the find screen and serves as the table's data source and delegate. `dataSource` is a list
 * of section kinds; cellForRow and heightForRow each map a kind to its cell and height. The chosen
 * sound lives only in the defaults: `storedType` is read for the header, for every item row and on
 * each detection, and a new choice is written there before the table reloads. Detection goes
 * through `link_` instead of the screen, and the recognizer's handler refers to it weakly.
 */
#include "screens/find/FindViewController.h"

#include <cmath>

#include "extensions/Weakly.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/DeviceProfile.h"
#include "screens/find/FindItemTableViewCell.h"
#include "screens/find/FindSensitivityTableViewCell.h"
#include "services/DetectionService.h"
#include "services/SoundRecognizer.h"
#include "views/BaseSeparatorTableViewCell.h"
#include "views/BaseSpaceTableViewCell.h"

namespace sentrova {

namespace ui = platform::ui;
using platform::foundation::log;
using platform::media::AudioSession;

namespace {
// Gathers several lambdas into one callable, so std::visit can take one lambda per section kind.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

FindViewController::FindViewController(std::shared_ptr<FindViewModel> model)
    : BaseViewController(std::move(model)),
      navBarView([this] {
        auto bar = BaseView::create<FindNavBarView>();
        // The bar gets the screen's router as its navigator and does not own it.
        bar->navigator = router;
        return bar;
      }),
      headerView([this] { return BaseView::create<FindHeaderView>(switchItamable(storedType())); }),
      tableView([this] {
        auto table = makeScreenTable(*this, kFooterHeight);
        // The header is given the full screen width and `kHeight` (120) before it is installed as
        // the table header.
        headerView().setFrame(
            {0, 0, ui::DeviceProfile::current().screenSize.width, FindHeaderView::kHeight});
        // The header lies beneath the rows: the sensitivity thumb, centred on the track at the top
        // of its row, rises into the header's space and shows whole over its white.
        headerView().layer().setZPosition(-1);
        table->setTableHeaderView(headerView());
        registerCell<FindItemTableViewCell>(*table);
        registerCell<BaseSeparatorTableViewCell>(*table);
        registerCell<BaseSpaceTableViewCell>(*table);
        registerCell<FindSensitivityTableViewCell>(*table);
        return table;
      }),
      link_(std::make_shared<DetectionLink>(viewModel->defaults)) {}

FindViewController::~FindViewController() = default;

FindViewController::FindByType FindViewController::storedType() const {
  // If nothing is stored, or the value cannot be read, clap counts as chosen.
  return viewModel->defaults.getCodable<FindByType>(Defaults::Key::findByType)
      .value_or(FindByType::clap);
}

void FindViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Five sections from top to bottom: slider, 10-point gap, line, 10-point gap, then the two sound
  // rows.
  dataSource = {Sensitivity{}, Space{10}, Separator{}, Space{10},
                Items{{FindByType::clap, FindByType::whistle}}};
  tableView().reloadData();
}

void FindViewController::setupAppearance() { whiteAppearance(*this); }

void FindViewController::setupLayout() {
  ui::View& root = view();
  root.addSubview(navBarView());
  root.addSubview(tableView());
  // The bar clears the safe area; for example, a top inset of 47 gives a 137-point bar.
  double barHeight = ui::DeviceProfile::current().safeAreaInsets.top + 90;
  navBarView().makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().left().right().equalToSuperview();
    make.height().equalTo(barHeight);
  });
  tableView().makeConstraints([&](ui::ConstraintMaker& make) {
    make.top().equalTo(navBarView().bottomAnchor());
    make.left().right().bottom().equalToSuperview();
  });
}

void FindViewController::setupBindings() {
  // The handler is assigned to the shared recognizer and replaces any handler set before. It
  // reaches only the link, never the screen.
  SoundRecognizer::shared().detected =
      weakly(link_, [](DetectionLink& link, FindByType type) { link.soundDetected(type); });
  headerView().listeningFailed =
      weakly(*this, [](FindViewController& self) { self.showMicrophoneAlert(); });
}

void FindViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Without an input device, the permission is never asked for; the "No Microphone" alert is shown
  // instead.
  if (!AudioSession::shared().isInputAvailable()) {
    log("No microphone found.");
    showMicrophoneAlert();
    return;
  }
  // Denied: the recognizer prints why and answers at once; undetermined: the user is asked and
  // the answer comes on the main queue.
  SoundRecognizer::shared().requestMicrophonePermission(
      weakly(*this, [](FindViewController& self, bool granted) {
        if (!granted) self.showMicrophoneAlert();
      }));
}

// Leaving the screen always stops listening, whatever the switch shows.
void FindViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  SoundRecognizer::shared().stopListening();
}

void FindViewController::showMicrophoneAlert() {
  // The choice is made when the alert is shown, so the header's `listeningFailed` also gets the
  // right alert.
  if (!AudioSession::shared().isInputAvailable()) {
    auto alert = ui::AlertController::make(kNoMicrophoneTitle, kNoMicrophoneMessage);
    alert->addAction({"OK", ui::AlertAction::Style::defaultStyle, nullptr});
    present(alert, true);
    return;
  }
  auto alert = ui::AlertController::make(kAlertTitle, kAlertMessage);
  // Only the access alert's OK leads to the system settings; the no-microphone alert just closes.
  alert->addAction({"OK", ui::AlertAction::Style::defaultStyle, [] {
                      ui::Application::shared().open(ui::Application::openSettingsURLString);
                    }});
  alert->addAction({"Cancel", ui::AlertAction::Style::cancel, nullptr});
  present(alert, true);
}

void FindViewController::DetectionLink::soundDetected(FindByType type) {
  // The choice is read on every detection, so a change of sound while listening applies at once.
  auto chosen =
      defaults.getCodable<FindByType>(Defaults::Key::findByType).value_or(FindByType::clap);
  // A sound of the other kind is ignored and listening goes on.
  if (type != chosen) return;
  SoundRecognizer::shared().stopListening();
  DetectionService::shared().trigger();
}

void FindViewController::findTypeSelected(FindByType type, ui::TableView& table) {
  // Tapping the sound that is already chosen writes nothing and reloads nothing.
  if (type == storedType()) return;
  viewModel->defaults.setCodable(type, Defaults::Key::findByType);
  // Written to disk at once, so the choice outlasts an early exit.
  platform::foundation::UserDefaults::standard().synchronize();
  // The header's picture is updated first, then every row redraws, comparing against the newly
  // stored type.
  headerView().setSelectedType(switchItamable(type));
  table.reloadData();
}

void FindViewController::sensitivityChanged(float value) {
  // Every value seen while dragging is stored and synchronized, not only the final one.
  viewModel->defaults.set(value, Defaults::Key::findSensitivity);
  platform::foundation::UserDefaults::standard().synchronize();
}

int FindViewController::numberOfSections(ui::TableView&) {
  return static_cast<int>(dataSource.size());
}

int FindViewController::numberOfRows(ui::TableView&, int section) {
  // A section outside the list has no rows.
  if (section < 0 || section >= static_cast<int>(dataSource.size())) return 0;
  const auto& s = dataSource[static_cast<std::size_t>(section)];
  // The sound section has one row per kind (two here); every other kind has exactly one row.
  if (const auto* items = std::get_if<Items>(&s)) return static_cast<int>(items->types.size());
  return 1;
}

double FindViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
  // Heights: 79 per sound row, a gap's own height (10), 1 for the line and 30 for the slider. With
  // the current list that is 30 + 10 + 1 + 10 + 2 × 79 = 209.
  return std::visit(
      Overloaded{[](const Items&) { return FindItemTableViewCell::kRowHeight; },
                 [](const Space& space) { return space.height; },
                 [](const Separator&) { return 1.0; },
                 [](const Sensitivity&) { return FindSensitivityTableViewCell::kRowHeight; }},
      dataSource[static_cast<std::size_t>(indexPath.section)]);
}

std::shared_ptr<ui::TableViewCell> FindViewController::cellForRow(ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
  const auto& section = dataSource[static_cast<std::size_t>(indexPath.section)];
  if (const auto* items = std::get_if<Items>(&section)) {
    auto type = items->types[static_cast<std::size_t>(indexPath.row)];
    auto cell = dequeueCell<FindItemTableViewCell>(table, indexPath);
    // Set before the model because configure reads the flag.
    cell->isSelectedType = type == storedType();
    cell->setModel(type);
    // The reload goes to the screen's own table, not to the `table` argument of this call.
    cell->tapped = weakly(*this, [](FindViewController& self, FindByType tappedType) {
      self.findTypeSelected(tappedType, self.tableView());
    });
    return cell;
  }
  if (std::holds_alternative<Sensitivity>(section)) {
    auto cell = dequeueCell<FindSensitivityTableViewCell>(table, indexPath);
    // A stored value that is no number shows the default; one outside 0 to 1 shows clamped.
    float stored = viewModel->defaults.get<float>(Defaults::Key::findSensitivity)
                       .value_or(SoundRecognizer::kDefaultFindSensitivity);
    cell->value = std::isfinite(stored) ? stored : SoundRecognizer::kDefaultFindSensitivity;
    // configure ignores this model and shows `value`, which is why `value` is set first.
    cell->setModel(std::any(std::string()));
    cell->valueChanged = weakly(
        *this, [](FindViewController& self, float value) { self.sensitivityChanged(value); });
    return cell;
  }
  if (std::holds_alternative<Separator>(section))
    return dequeueCell<BaseSeparatorTableViewCell>(table, indexPath);
  // Any remaining kind is a gap; its height comes from heightForRow.
  return dequeueCell<BaseSpaceTableViewCell>(table, indexPath);
}

}  // namespace sentrova
