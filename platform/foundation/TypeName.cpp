/*
 * Turns a type_info into a readable name: demangles it through the C++ ABI, falls back to the raw
 * name when that fails, then strips the scopes in front of any template arguments.
 */
#include "platform/foundation/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform::foundation {

std::string unqualifiedTypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const auto angle = name.find('<');
  // Searches only up to the first '<', or the whole name when there is none: "a::Cell<b::S>" finds
  // the "::" at 1 and leaves "Cell<b::S>".
  const auto colons = name.rfind("::", angle);
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

}  // namespace platform::foundation
