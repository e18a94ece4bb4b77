/*
 * Runs the application's life cycle on the main thread. launch stores the delegate, lets it choose
 * a scene configuration, and builds one window scene whose delegate comes from the factory
 * registered under that configuration's name. It then moves the scene through connect,
 * foreground-inactive and foreground-active, calling the scene delegate after each step. The
 * shared instance keeps the delegate, the factory manifest and the connected scenes until reset
 * clears them. open hands links to a replaceable opener or to xdg-open, and resignActive moves
 * active scenes back to inactive.
 */
#include "platform/ui/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Window.h"

extern char** environ;

namespace platform::ui {

namespace fd = platform::foundation;

Application& Application::shared() {
  // Created on first use and never deleted, so the reference stays valid for the rest of the
  // process.
  static auto* application = new Application();
  return *application;
}

void Application::registerSceneConfiguration(std::string name, SceneDelegateFactory factory) {
  // Registering a name again replaces its factory.
  manifest_[std::move(name)] = std::move(factory);
}

std::shared_ptr<Window> Application::launch(std::shared_ptr<ApplicationDelegate> delegate,
                                            LaunchOptions options) {
  foundation::assertMainThread();
  delegate_ = std::move(delegate);
  if (delegate_) delegate_->didFinishLaunching(*this, options);

  auto session = std::make_shared<SceneSession>(SceneSessionRole::windowApplication);
  ConnectionOptions connection;
  SceneConfiguration configuration{"Default Configuration", session->role()};
  if (delegate_) configuration = delegate_->configurationForConnecting(*this, *session, connection);
  session->setConfiguration(configuration);
  auto scene = std::make_shared<WindowScene>(session);
  // A name that is not registered, or an empty factory, leaves the scene without a delegate. Every
  // scene callback below is then skipped and no window is made.
  auto factory = manifest_.find(configuration.name);
  if (factory != manifest_.end() && factory->second)
    scene->delegate = factory->second();
  else
    fd::log("No scene delegate for the configuration \"" + configuration.name + "\"");
  // Pushed before sceneWillConnect so the scene already appears in connectedScenes during that
  // callback.
  scenes_.push_back(scene);
  if (scene->delegate) scene->delegate->sceneWillConnect(*scene, *session, connection);
  scene->setActivationState(SceneActivationState::foregroundInactive);
  if (scene->delegate) scene->delegate->sceneWillEnterForeground(*scene);
  scene->setActivationState(SceneActivationState::foregroundActive);
  if (scene->delegate) scene->delegate->sceneDidBecomeActive(*scene);
  Window* key = scene->keyWindow();
  // The window must be owned by a shared_ptr for shared_from_this to work; the cast turns the base
  // pointer it returns back into a Window.
  return key ? std::static_pointer_cast<Window>(key->shared_from_this()) : nullptr;
}

void Application::resignActive() {
  foundation::assertMainThread();
  for (auto& scene : scenes_) {
    if (scene->activationState() != SceneActivationState::foregroundActive) continue;
    scene->setActivationState(SceneActivationState::foregroundInactive);
    if (scene->delegate) scene->delegate->sceneWillResignActive(*scene);
  }
}

Window* Application::keyWindow() const {
  // When several scenes have a key window, the last connected scene wins.
  Window* key = nullptr;
  for (const auto& scene : scenes_)
    if (auto* windowScene = dynamic_cast<WindowScene*>(scene.get()))
      if (Window* w = windowScene->keyWindow()) key = w;
  return key;
}

bool Application::open(const std::string& url) {
  foundation::assertMainThread();
  const std::string settings = openSettingsURLString;
  // Matches only links that begin with the prefix, so app-settings:camera yields the permission
  // camera.
  if (url.rfind(settings, 0) == 0) {
    std::string permission = url.substr(settings.size());
    if (permission.empty()) permission = "camera and microphone";
    fd::log("There is no settings page for this program on this system: grant it the " +
            permission + " permission in the system's privacy settings");
    return true;
  }
  // A non-empty urlOpener takes over entirely, and its result is returned as is.
  if (urlOpener) return urlOpener(url);
  // Handed over as one argument, never through a shell.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  int rc =
      posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  // posix_spawnp searches PATH for xdg-open; a non-zero result means no process was started.
  if (rc != 0) {
    fd::log("Could not open " + url + ": xdg-open is not available");
    return false;
  }
  // xdg-open hands the link to the desktop and ends; it is reaped off the main thread.
  int status = 0;
  // WNOHANG returns 0 while xdg-open is still running, and a background task then blocks until it
  // ends so it is not left a zombie. If it has already ended, this call reaps it.
  if (waitpid(pid, &status, WNOHANG) == 0)
    fd::DispatchQueue::global(fd::QualityOfService::utility).async([pid] {
      int ended = 0;
      waitpid(pid, &ended, 0);
    });
  return true;
}

void Application::reset() {
  delegate_.reset();
  scenes_.clear();
  manifest_.clear();
  urlOpener = nullptr;
}

}  // namespace platform::ui
