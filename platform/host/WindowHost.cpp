#include "platform/host/WindowHost.h"

#include <cairo.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/device/Brightness.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/QuotedText.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/InputTranslator.h"
#include "platform/host/Stage.h"
#include "platform/host/StopSignals.h"
#include "platform/media/detail/SdlFunctions.h"

namespace platform::host {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// The largest scale (in steps of a quarter, at most 2) at which the screen fits the display.
double fittingScale(const media::SdlLibrary::Functions& sdl, const ui::DeviceProfile& profile) {
  SDL_Rect usable;
  if (sdl.SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  double fit = std::min(usable.w / profile.screenSize.width, usable.h / profile.screenSize.height);
  return std::clamp(std::floor(fit * 4) / 4, 0.25, 2.0);
}

// Without a display SDL quietly falls back to drawing nowhere; that counts as no display, unless
// that driver was asked for by name.
bool drawsNowhere(const media::SdlLibrary::Functions& sdl) {
  const char* driver = sdl.SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return driver &&
         (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
         !(asked && std::string_view(asked) == driver);
}

// Why no window could be drawn where SDL found no display to draw on: the displays the
// environment names could not be opened, or it names none.
std::string noDisplayReason() {
  std::string named;
  int count = 0;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    named +=
        std::string(count++ ? " and " : "") + foundation::quoteInput(value) + " (" + variable + ")";
  }
  if (count == 0) {
    return "no display found (set DISPLAY or WAYLAND_DISPLAY, or run --headless --script FILE)";
  }
  return std::string(count == 1 ? "the display " : "the displays ") + named +
         " could not be opened (" +
         (count == 1 ? "is its server running, and may this user use it?"
                     : "are their servers running, and may this user use them?") +
         " Or run --headless --script FILE)";
}

#if defined(__SANITIZE_ADDRESS__)
// The software GL driver keeps a few allocations to the end and is unloaded before the leak
// check, which then cannot name it. Kept loaded, it is named, and scripts/lsan.supp lets exactly
// that driver's allocations be.
void keepGraphicsDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.size() > 7 && name.substr(name.size() - 7) == "_dri.so") {
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
#else
void keepGraphicsDriversLoaded() {}
#endif

}  // namespace

int runWindowHost(const HostOptions& options, const RootFactory& makeRoot) {
  return WindowHost(options).run(makeRoot);
}

WindowHost::WindowHost(const HostOptions& options) : options_(options) {}

WindowHost::~WindowHost() { close(); }

int WindowHost::run(const RootFactory& makeRoot) {
  foundation::Runtime::use(foundation::RuntimeKind::real);
  const auto& library = media::SdlLibrary::shared();
  if (!library) {
    foundation::log("Cannot open a window: " + library.error());
    return 1;
  }
  sdl_ = *library;
  // The stop signals are ours (StopSignals), not turned into a quit event by SDL for some only.
  sdl_->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl_->SDL_InitSubSystem(kSubsystems) != 0) {
    foundation::log(std::string("Cannot open a window: ") + sdl_->SDL_GetError());
    return 1;
  }
  sdlStarted_ = true;
  if (drawsNowhere(*sdl_)) {
    foundation::log("Cannot open a window: " + noDisplayReason());
    close();
    return 1;
  }
  if (!open()) {
    foundation::log(std::string("Cannot open a window: ") + sdl_->SDL_GetError());
    close();
    return 1;
  }
  StopSignals signals;
  stage_ = std::make_unique<Stage>(options_.profile, scale_, makeRoot());
  input_ = std::make_unique<InputTranslator>(
      scale_, [this](ui::TouchPhase phase, ui::Point point) { stage_->finger(phase, point); },
      [this](ui::Point point, ui::Point delta) { stage_->wheel(point, delta); });
  double nextFrame = foundation::Clock::monotonic();
  while (!StopSignals::requested() && pumpEvents()) {
    // Run what is due, waiting at most until the next frame.
    foundation::Runtime::runMainOnce(std::max(0.0, nextFrame - foundation::Clock::monotonic()));
    if (foundation::Clock::monotonic() < nextFrame) continue;
    nextFrame = std::max(nextFrame + kFrame, foundation::Clock::monotonic());
    present(stage_->update());
  }
  close();
  return 0;
}

bool WindowHost::open() {
  const ui::DeviceProfile& profile = options_.profile;
  scale_ = options_.scale.value_or(fittingScale(*sdl_, profile));
  pixelWidth_ = static_cast<int>(std::lround(profile.screenSize.width * scale_));
  pixelHeight_ = static_cast<int>(std::lround(profile.screenSize.height * scale_));
  window_ = sdl_->SDL_CreateWindow("Sentrova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   pixelWidth_, pixelHeight_, SDL_WINDOW_SHOWN);
  if (window_) renderer_ = sdl_->SDL_CreateRenderer(window_, -1, 0);
  keepGraphicsDriversLoaded();
  if (renderer_) {
    texture_ = sdl_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, pixelWidth_, pixelHeight_);
  }
  return texture_ != nullptr;
}

void WindowHost::close() {
  // The interface goes before the window it was shown in.
  input_.reset();
  stage_.reset();
  if (texture_) sdl_->SDL_DestroyTexture(std::exchange(texture_, nullptr));
  if (renderer_) sdl_->SDL_DestroyRenderer(std::exchange(renderer_, nullptr));
  if (window_) sdl_->SDL_DestroyWindow(std::exchange(window_, nullptr));
  if (std::exchange(sdlStarted_, false)) sdl_->SDL_QuitSubSystem(kSubsystems);
}

bool WindowHost::pumpEvents() {
  SDL_Event event;
  while (sdl_->SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      exposed_ = true;
    }
    input_->translate(event);
  }
  return true;
}

void WindowHost::present(bool drew) {
  // The application's brightness dims the window's picture (never the machine's screen).
  const double brightness = device::Brightness::shared().value();
  if (brightness != shownBrightness_) {
    const auto level = static_cast<Uint8>(std::lround(std::clamp(brightness, 0.0, 1.0) * 255));
    sdl_->SDL_SetTextureColorMod(texture_, level, level, level);
    shownBrightness_ = brightness;
    exposed_ = true;
  }
  if (!drew && !exposed_) return;
  const gfx::Bitmap& bitmap = stage_->bitmap();
  sdl_->SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(bitmap.surface()),
                          cairo_image_surface_get_stride(bitmap.surface()));
  sdl_->SDL_RenderClear(renderer_);
  sdl_->SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  sdl_->SDL_RenderPresent(renderer_);
  exposed_ = false;
}

}  // namespace platform::host
