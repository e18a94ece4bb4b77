#pragma once
// SDL2, loaded when the window host or a Linux audio device first needs it rather than when the
// program starts: with the display, sound and session libraries it depends on it brings in about
// 35 shared libraries, which would otherwise be mapped and linked at every launch, headless and
// simulated ones too.
//
// The installed library is loaded once per process and kept to the end (SDL's threads may run at
// exit); one that cannot be loaded fails every caller with the loader's reason, as SDL failing to
// start would.
//
//   const auto& sdl = SdlLibrary::shared();
//   if (!sdl) return log("No audio output (" + sdl.error() + ")");
//   (*sdl)->SDL_InitSubSystem(SDL_INIT_AUDIO);

#include <string>

#include "platform/foundation/Result.h"

namespace platform::media {

class SdlLibrary {
 public:
  struct Functions;  // detail/SdlFunctions.h: one member per SDL function the program calls

  // The library's file name as the dynamic loader looks it up.
  static std::string installed();
  // Loads the library named so and finds the functions; fails naming the library or the function
  // that is missing. What it loads stays loaded.
  static foundation::Result<const Functions*> load(const std::string& name);
  // The installed library, loaded on the first call; every later call gives the same answer.
  // Thread-safe.
  static const foundation::Result<const Functions*>& shared();
};

}  // namespace platform::media
