/*
 * Loads the SDL2 shared library at run time with dlopen and fills a Functions table by looking up
 * each name in the SENTROVA_SDL_FUNCTIONS list with dlsym. A missing name undoes the load and
 * becomes an Error. shared() does this once per process and keeps the result, success or error,
 * for every later call.
 */
#include "platform/media/SdlLibrary.h"

#include <dlfcn.h>

#include "platform/media/detail/SdlFunctions.h"

namespace platform::media {

using foundation::Error;
using foundation::Result;

std::string SdlLibrary::installed() { return "libSDL2-2.0.so.0"; }

Result<const SdlLibrary::Functions*> SdlLibrary::load(const std::string& name) {
  // RTLD_NOW resolves every symbol at load, so failures show here; RTLD_LOCAL keeps SDL's symbols
  // out of the global namespace.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = ::dlerror();
    // dlerror can return null; the message then names the library instead.
    return Error{"cannot load SDL (" + (reason ? std::string(reason) : "no such library: " + name) +
                 ")"};
  }
  auto* f = new Functions();
#define SENTROVA_SDL_FIND(function)                                                   \
  f->function = reinterpret_cast<decltype(f->function)>(::dlsym(handle, #function));  \
  if (!f->function) {                                                                 \
    delete f;                                                                         \
    ::dlclose(handle);                                                                \
    return Error{"cannot load SDL (" + name + " has no function " + #function + ")"}; \
  }
  // Expands to one lookup per listed function; the first missing one frees the table, closes the
  // library and returns its name.
  SENTROVA_SDL_FUNCTIONS(SENTROVA_SDL_FIND)
#undef SENTROVA_SDL_FIND
  // Kept with the library for the life of the process: SDL's audio and event threads may still
  // call into it at exit.
  return static_cast<const Functions*>(f);
}

const Result<const SdlLibrary::Functions*>& SdlLibrary::shared() {
  // A function-local static is initialised once, even if the first calls race; the result is never
  // freed.
  static const auto* library = new Result<const Functions*>(load(installed()));
  return *library;
}

}  // namespace platform::media
