#pragma once
// Where the drawing layer finds its resource files, and how it stops when one is missing.

#include <filesystem>
#include <string_view>

namespace platform::gfx {

// The resources folder: the main bundle's (see platform/foundation/Bundle.h).
std::filesystem::path resourcesRoot();

// Logs "<what> not found: <name>" and stops the program. Used for fonts and images, which the
// interface cannot go on without.
[[noreturn]] void stopForMissingResource(std::string_view what, std::string_view name);

}  // namespace platform::gfx
