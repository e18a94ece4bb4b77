#pragma once
// The window host: the interface in an SDL window, in real time. Each turn it pumps SDL's events
// (translating the mouse into one finger and the keyboard into the text field being edited),
// runs the main queue until the next frame is due, then lays out, draws and presents the stage's
// picture, dimmed by the application's brightness. Runs on the main thread.

#include <memory>

#include "platform/host/HostOptions.h"
#include "platform/host/Hosts.h"
#include "platform/media/SdlLibrary.h"
#include "platform/ui/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::host {

class InputTranslator;
class Stage;

class WindowHost {
 public:
  explicit WindowHost(const HostOptions& options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window, shows the interface `makeRoot` makes until the window is closed, and
  // returns the exit status (1 when no window can be opened).
  int run(const RootFactory& makeRoot);

 private:
  bool open();
  // Releases the interface, the window and SDL's video, whichever are there.
  void close();
  // Event pump: handles every pending event; false once the window is closed.
  bool pumpEvents();
  // Presentation: shows the stage's picture when it was drawn anew, exposed or dimmed.
  void present(bool drew);

  HostOptions options_;
  const media::SdlLibrary::Functions* sdl_ = nullptr;  // loaded by run()
  bool sdlStarted_ = false;
  double scale_ = 1;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<InputTranslator> input_;  // feeds stage_
  bool exposed_ = true;
  double shownBrightness_ = 1;
};

}  // namespace platform::host
