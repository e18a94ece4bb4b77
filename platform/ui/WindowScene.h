#pragma once
// Scenes: one instance of the interface with its session, its delegate and (for window scenes)
// its windows. The application connects one window scene at launch.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class Scene;
class SceneSession;
class Window;

enum class SceneSessionRole { windowApplication, windowExternalDisplay };
enum class SceneActivationState { unattached, foregroundActive, foregroundInactive, background };

struct ConnectionOptions {};

// What the application delegate names for a connecting session: the configuration's name picks
// the scene delegate from the application's scene manifest.
struct SceneConfiguration {
  std::string name;
  SceneSessionRole role = SceneSessionRole::windowApplication;
};

class SceneSession {
 public:
  explicit SceneSession(SceneSessionRole role) : role_(role) {}
  SceneSessionRole role() const { return role_; }
  const SceneConfiguration& configuration() const { return configuration_; }
  void setConfiguration(SceneConfiguration configuration) {
    configuration_ = std::move(configuration);
  }

 private:
  SceneSessionRole role_;
  SceneConfiguration configuration_;
};

// The scene's delegate; every call is optional.
class SceneDelegateProtocol {
 public:
  virtual ~SceneDelegateProtocol() = default;
  virtual void sceneWillConnect(Scene& /*scene*/, SceneSession& /*session*/,
                                const ConnectionOptions& /*options*/) {}
  virtual void sceneDidDisconnect(Scene&) {}
  virtual void sceneDidBecomeActive(Scene&) {}
  virtual void sceneWillResignActive(Scene&) {}
  virtual void sceneWillEnterForeground(Scene&) {}
  virtual void sceneDidEnterBackground(Scene&) {}
};

// The delegate of a window scene, which keeps the scene's main window once it has made one.
class WindowSceneDelegate : public SceneDelegateProtocol {
 public:
  std::shared_ptr<Window> window;
};

class Scene : public std::enable_shared_from_this<Scene> {
 public:
  explicit Scene(std::shared_ptr<SceneSession> session) : session_(std::move(session)) {}
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  SceneSession& session() { return *session_; }
  std::shared_ptr<SceneDelegateProtocol> delegate;
  SceneActivationState activationState() const { return state_; }
  void setActivationState(SceneActivationState state) { state_ = state; }

 private:
  std::shared_ptr<SceneSession> session_;
  SceneActivationState state_ = SceneActivationState::unattached;
};

class WindowScene : public Scene {
 public:
  using Scene::Scene;
  // The windows made for this scene that still exist, in order of creation.
  std::vector<Window*> windows() const;
  Window* keyWindow() const;

  // Used by Window.
  void addWindow(const std::shared_ptr<Window>& window);
  void makeKey(Window* window);

 private:
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> key_;
};

}  // namespace platform::ui
