#pragma once
// Where the drawing layer finds its resource files, and what it says when one is missing.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::gfx {

// The resources folder: the main bundle's (see platform/foundation/Bundle.h).
std::filesystem::path resourcesRoot();

// "<what> not found: "<name>"": the message the program stops with when a font or an image the
// interface cannot go on without is missing.
std::string missingResourceMessage(std::string_view what, std::string_view name);

}  // namespace platform::gfx
