#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/device/Brightness.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/Hosts.h"
#include "platform/host/Stage.h"
#include "platform/ui/TextField.h"

namespace platform::host {

namespace {

constexpr double kFrame = 1.0 / 60;

// The largest scale (in steps of a quarter, at most 2) at which the screen fits the display.
double fittingScale(const ui::DeviceProfile& profile) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  double fit = std::min(usable.w / profile.screenSize.width, usable.h / profile.screenSize.height);
  return std::clamp(std::floor(fit * 4) / 4, 0.25, 2.0);
}

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  ~SdlWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

}  // namespace

int runWindowHost(const HostOptions& options, const RootFactory& makeRoot) {
  foundation::Runtime::use(foundation::RuntimeKind::real);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    foundation::log(std::string("Cannot open a window: ") + SDL_GetError());
    return 1;
  }
  // Without a display SDL quietly falls back to drawing nowhere; say so instead of running
  // invisibly, unless that driver was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
      !(asked && std::string_view(asked) == driver)) {
    foundation::log(
        "Cannot open a window: no display found (set DISPLAY or WAYLAND_DISPLAY, or run "
        "--headless --script FILE)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  const ui::DeviceProfile& profile = options.profile;
  double scale = options.scale.value_or(fittingScale(profile));
  int pw = static_cast<int>(std::lround(profile.screenSize.width * scale));
  int ph = static_cast<int>(std::lround(profile.screenSize.height * scale));

  int status = 0;
  {
    SdlWindow w;
    w.window = SDL_CreateWindow("Sentrova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pw, ph,
                                SDL_WINDOW_SHOWN);
    if (w.window) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (w.renderer)
      w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, pw, ph);
    if (!w.texture) {
      foundation::log(std::string("Cannot open a window: ") + SDL_GetError());
      status = 1;
    } else {
      Stage stage(profile, scale, makeRoot());
      bool running = true, fingerDown = false, expose = true;
      double nextFrame = foundation::Clock::monotonic();
      double shownBrightness = 1;
      while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          auto at = [&](int x, int y) { return ui::Point{x / scale, y / scale}; };
          switch (e.type) {
            case SDL_QUIT:
              running = false;
              break;
            case SDL_MOUSEBUTTONDOWN:
              if (e.button.button == SDL_BUTTON_LEFT && !fingerDown) {
                fingerDown = true;
                stage.finger(ui::TouchPhase::began, at(e.button.x, e.button.y));
              }
              break;
            case SDL_MOUSEMOTION:
              if (fingerDown) stage.finger(ui::TouchPhase::moved, at(e.motion.x, e.motion.y));
              break;
            case SDL_MOUSEBUTTONUP:
              if (e.button.button == SDL_BUTTON_LEFT && fingerDown) {
                fingerDown = false;
                stage.finger(ui::TouchPhase::ended, at(e.button.x, e.button.y));
              }
              break;
            case SDL_TEXTINPUT:
              // The desktop keyboard types into the field that has the on-screen keyboard.
              if (auto* field = ui::TextField::firstResponder()) field->insertText(e.text.text);
              break;
            case SDL_KEYDOWN:
              if (auto* field = ui::TextField::firstResponder()) {
                if (e.key.keysym.sym == SDLK_BACKSPACE) field->deleteBackward();
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_ESCAPE)
                  field->resignFirstResponder();
              }
              break;
            case SDL_WINDOWEVENT:
              if (e.window.event == SDL_WINDOWEVENT_EXPOSED) expose = true;
              if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && fingerDown) {
                fingerDown = false;  // the button may come up outside: the touch is lost
                stage.finger(ui::TouchPhase::cancelled, {});
              }
              break;
            default:
              break;
          }
        }
        if (!running) break;
        // Run what is due, waiting at most until the next frame.
        double now = foundation::Clock::monotonic();
        foundation::Runtime::runMainOnce(std::max(0.0, nextFrame - now));
        if (foundation::Clock::monotonic() < nextFrame) continue;
        nextFrame = std::max(nextFrame + kFrame, foundation::Clock::monotonic());
        bool drew = stage.update();
        // The application's brightness dims the window's picture (never the machine's screen).
        double brightness = device::Brightness::shared().value();
        if (brightness != shownBrightness) {
          auto level = static_cast<Uint8>(std::lround(std::clamp(brightness, 0.0, 1.0) * 255));
          SDL_SetTextureColorMod(w.texture, level, level, level);
          shownBrightness = brightness;
          expose = true;
        }
        if (drew || expose) {
          const gfx::Bitmap& bitmap = stage.bitmap();
          SDL_UpdateTexture(w.texture, nullptr, cairo_image_surface_get_data(bitmap.surface()),
                            cairo_image_surface_get_stride(bitmap.surface()));
          SDL_RenderClear(w.renderer);
          SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
          SDL_RenderPresent(w.renderer);
          expose = false;
        }
      }
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return status;
}

}  // namespace platform::host
