#include "platform/gfx/Resources.h"

#include <cstdlib>
#include <string>

#include "platform/foundation/Log.h"

namespace platform::gfx {

std::filesystem::path resourcesRoot() {
  if (const char* env = std::getenv("SENTROVA_RESOURCES"); env && *env) return env;
  return std::filesystem::path(SENTROVA_SOURCE_DIR) / "resources";
}

void stopForMissingResource(std::string_view what, std::string_view name) {
  foundation::log(std::string(what) + " not found: \"" + std::string(name) + "\"");
  std::abort();
}

}  // namespace platform::gfx
