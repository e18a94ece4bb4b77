#pragma once
// The application's delegate: once launching has finished it starts, in this order on the main
// thread, the network monitor, the outside reporters, the translations, the remote onboarding
// configuration, the delayed tracking request and the first-launch report. Every scene gets
// the configuration "Default Configuration".

#include "platform/ui/Application.h"

namespace sentrova {

class AppDelegate : public platform::ui::ApplicationDelegate {
 public:
  static constexpr const char* kSceneConfigurationName = "Default Configuration";

  bool didFinishLaunching(platform::ui::Application& application,
                          const platform::ui::LaunchOptions& options) override;
  platform::ui::SceneConfiguration configurationForConnecting(
      platform::ui::Application& application, platform::ui::SceneSession& session,
      const platform::ui::ConnectionOptions& options) override;
  void didDiscardSceneSessions(platform::ui::Application&) override {}

  // "firstOpen" absent or true: store false, synchronise, report "first_open".
  void handleFirstOpen();
};

}  // namespace sentrova
