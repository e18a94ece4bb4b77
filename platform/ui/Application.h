#pragma once
// The application object: its delegate, its connected scenes and the scene manifest that maps
// configuration names to scene delegates. A host starts it with `launch`, which finishes
// launching, connects one window scene and makes it active; the scene delegate makes the window.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/WindowScene.h"

namespace platform::ui {

class Application;
class Window;

struct LaunchOptions {};

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunching(Application& /*application*/, const LaunchOptions& /*options*/) {
    return true;
  }
  virtual SceneConfiguration configurationForConnecting(Application& /*application*/,
                                                        SceneSession& session,
                                                        const ConnectionOptions& /*options*/) {
    return {"Default Configuration", session.role()};
  }
  virtual void didDiscardSceneSessions(Application& /*application*/) {}
};

class Application {
 public:
  static Application& shared();

  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }

  // The scene manifest: which scene delegate a configuration name makes.
  using SceneDelegateFactory = std::function<std::shared_ptr<SceneDelegateProtocol>()>;
  void registerSceneConfiguration(std::string name, SceneDelegateFactory factory);

  // Finishes launching with the delegate, connects one window scene and activates it. Returns
  // the scene's key window (null when the scene delegate made none).
  std::shared_ptr<Window> launch(std::shared_ptr<ApplicationDelegate> delegate,
                                 LaunchOptions options = {});
  // The scene goes inactive (the host is closing).
  void resignActive();

  const std::vector<std::shared_ptr<Scene>>& connectedScenes() const { return scenes_; }
  Window* keyWindow() const;

  // Opens a link with the desktop's handler (xdg-open, run without a shell). The settings link
  // has no page here: one line says which device permission to grant instead; the link may name
  // it ("app-settings:camera"). False when nothing could be started.
  static constexpr const char* openSettingsURLString = "app-settings:";
  bool open(const std::string& url);
  // Replaces how links are handed to the desktop (tests); empty means xdg-open.
  std::function<bool(const std::string& url)> urlOpener;

  // Back to no delegate, no scenes (tests).
  void reset();

 private:
  Application() = default;
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::map<std::string, SceneDelegateFactory> manifest_;
  std::vector<std::shared_ptr<Scene>> scenes_;
};

}  // namespace platform::ui
