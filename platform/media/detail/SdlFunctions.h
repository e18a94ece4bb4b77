#pragma once
// The SDL2 functions the program calls, found in the library at run time (SdlLibrary). Each member
// has the type of the function it stands for.

#include <SDL2/SDL.h>

#include "platform/media/SdlLibrary.h"

namespace platform::media {

#define SENTROVA_SDL_FUNCTIONS(X) \
  X(SDL_GetError)                 \
  X(SDL_SetHint)                  \
  X(SDL_InitSubSystem)            \
  X(SDL_QuitSubSystem)            \
  X(SDL_OpenAudioDevice)          \
  X(SDL_CloseAudioDevice)         \
  X(SDL_PauseAudioDevice)         \
  X(SDL_GetNumAudioDevices)       \
  X(SDL_GetDisplayUsableBounds)   \
  X(SDL_GetCurrentVideoDriver)    \
  X(SDL_CreateWindow)             \
  X(SDL_DestroyWindow)            \
  X(SDL_CreateRenderer)           \
  X(SDL_DestroyRenderer)          \
  X(SDL_CreateTexture)            \
  X(SDL_DestroyTexture)           \
  X(SDL_UpdateTexture)            \
  X(SDL_SetTextureColorMod)       \
  X(SDL_RenderClear)              \
  X(SDL_RenderCopy)               \
  X(SDL_RenderPresent)            \
  X(SDL_PollEvent)

struct SdlLibrary::Functions {
#define SENTROVA_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  SENTROVA_SDL_FUNCTIONS(SENTROVA_SDL_MEMBER)
#undef SENTROVA_SDL_MEMBER
};

}  // namespace platform::media
