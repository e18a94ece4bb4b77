// The process entry: the application with AppDelegate as its delegate, and SceneDelegate for the
// scene configuration "Default Configuration".

#include <memory>

#include "SceneDelegate.h"
#include "platform/host/ApplicationMain.h"
#include "platform/ui/Application.h"
#include "services/AppDelegate.h"

int main(int argc, char** argv) {
  platform::ui::Application::shared().registerSceneConfiguration(
      sentrova::AppDelegate::kSceneConfigurationName,
      [] { return std::make_shared<sentrova::SceneDelegate>(); });
  return platform::host::applicationMain(argc, argv,
                                         [] { return std::make_shared<sentrova::AppDelegate>(); });
}
