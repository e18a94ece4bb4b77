#pragma once
// Readable names of C++ types, for logs and dumps.

#include <string>
#include <typeinfo>

namespace platform::foundation {

// The demangled name of `type` without the namespaces (or enclosing classes) of the type
// itself; template arguments keep theirs: "Label", "Cell<sentrova::Sound>".
std::string unqualifiedTypeName(const std::type_info& type);

}  // namespace platform::foundation
