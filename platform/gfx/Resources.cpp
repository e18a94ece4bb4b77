#include "platform/gfx/Resources.h"

#include <cstdlib>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

namespace platform::gfx {

std::filesystem::path resourcesRoot() { return foundation::Bundle::main().resourcePath(); }

void stopForMissingResource(std::string_view what, std::string_view name) {
  foundation::log(std::string(what) + " not found: \"" + std::string(name) + "\"");
  std::abort();
}

}  // namespace platform::gfx
