/*
 * Finds resources under the main bundle's resource path and formats the message for a missing font
 * or image.
 */
#include "platform/gfx/Resources.h"

#include "platform/foundation/Bundle.h"

namespace platform::gfx {

std::filesystem::path resourcesRoot() { return foundation::Bundle::main().resourcePath(); }

std::string missingResourceMessage(std::string_view what, std::string_view name) {
  return std::string(what) + " not found: \"" + std::string(name) + "\"";
}

}  // namespace platform::gfx
