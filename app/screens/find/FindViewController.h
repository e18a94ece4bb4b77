#pragma once
// The find-my-phone tab: the title bar, and a table whose header holds the swipe switch that
// starts the sound listener, followed by the sensitivity slider and the clap and whistle rows.
// A recognised sound of the chosen kind stops the listener and sets off the alarm. The
// microphone (whether there is one, then the permission) is checked each time the screen
// appears; the listener stops each time it disappears.
//
// Threads: everything on the main thread except `soundDetected`, which runs on the listener's
// analysis queue and touches no view.

#include <memory>
#include <variant>
#include <vector>

#include "extensions/Lazy.h"
#include "models/FindViewModel.h"
#include "platform/ui/TableView.h"
#include "screens/find/FindHeaderView.h"
#include "screens/find/FindNavBarView.h"
#include "views/BaseViewController.h"

namespace sentrova {

class FindViewController : public BaseViewController<FindViewModel>,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate {
 public:
  using FindByType = FindViewModel::FindByType;
  struct Items {
    std::vector<FindByType> types;
  };
  struct Space {
    double height;
  };
  struct Separator {};
  struct Sensitivity {};
  using Section = std::variant<Items, Space, Separator, Sensitivity>;

  static constexpr const char* kAlertTitle = "Access Denied";
  static constexpr const char* kAlertMessage = "Please allow access to your microphone in settings";
  // Shown instead when the machine has no microphone at all.
  static constexpr const char* kNoMicrophoneTitle = "No Microphone";
  static constexpr const char* kNoMicrophoneMessage =
      "No microphone was found. Without a microphone, this mode cannot hear a clap or a whistle.";
  static constexpr double kFooterHeight = 50;

  explicit FindViewController(std::shared_ptr<FindViewModel> model);
  ~FindViewController() override;

  Lazy<FindNavBarView> navBarView;
  Lazy<FindHeaderView> headerView;
  Lazy<platform::ui::TableView> tableView;
  std::vector<Section> dataSource;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void setupAppearance() override;
  void setupLayout() override;
  void setupBindings() override;

  // "No Microphone" when there is no input; otherwise "Access Denied", with a way to the settings.
  void showMicrophoneAlert();
  void findTypeSelected(FindByType type, platform::ui::TableView& table);
  void sensitivityChanged(float value);

  // Table.
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRows(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(
      platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
  double heightForRow(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;

 private:
  // What the listener's handler holds (weakly) instead of the screen: it lives as long as the
  // screen and may be let go on the analysis queue, where the screen itself must never be
  // destroyed.
  struct DetectionLink {
    explicit DetectionLink(Defaults defaults) : defaults(std::move(defaults)) {}
    Defaults defaults;
    // The handler of `SoundRecognizer::detected` (analysis queue): a sound of the chosen kind
    // stops the listener and sets off the alarm.
    void soundDetected(FindByType type);
  };

  FindByType storedType() const;
  std::shared_ptr<DetectionLink> link_;
};

}  // namespace sentrova
