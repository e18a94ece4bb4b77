// SDL found at run time: the installed library once per process, and the loader's reason, naming
// the library or the function, when it cannot be used.

#include <gtest/gtest.h>

#include <string>

#include "platform/media/detail/SdlFunctions.h"

using platform::media::SdlLibrary;

namespace {

TEST(SdlLibrary, TheInstalledLibraryLoadsOnceWithEveryFunction) {
  const auto& sdl = SdlLibrary::shared();
  ASSERT_TRUE(sdl) << sdl.error();
  EXPECT_EQ(&SdlLibrary::shared(), &sdl);
  EXPECT_EQ(*SdlLibrary::shared(), *sdl);
#define SENTROVA_SDL_EXPECT_FOUND(name) EXPECT_NE((*sdl)->name, nullptr) << #name;
  SENTROVA_SDL_FUNCTIONS(SENTROVA_SDL_EXPECT_FOUND)
#undef SENTROVA_SDL_EXPECT_FOUND
  EXPECT_NE((*sdl)->SDL_GetError(), nullptr);
}

TEST(SdlLibrary, ALibraryThatCannotBeUsedIsRefusedNamingWhy) {
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case& c : {
           Case{"libsentrova-none.so.1",
                "cannot load SDL (libsentrova-none.so.1: cannot open shared object file"},
           Case{"libm.so.6", "cannot load SDL (libm.so.6 has no function SDL_GetError)"},
       }) {
    SCOPED_TRACE(c.name);
    const auto sdl = SdlLibrary::load(c.name);
    ASSERT_FALSE(sdl);
    EXPECT_EQ(sdl.error().rfind(c.reason, 0), 0u) << sdl.error();
  }
}

}  // namespace
