#pragma once
// Property-list values: what the settings store holds. Each kind keeps its own type through the
// store and its file: a 32-bit float stays a float, a flag stays a flag, data stays bytes.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Clock.h"

namespace platform::foundation {

using Data = std::vector<std::uint8_t>;

// The alternatives, in this order: flag, integer, 64-bit float, 32-bit float, text (UTF-8),
// data, date, array of dates.
using PropertyValue =
    std::variant<bool, std::int64_t, double, float, std::string, Data, Date, std::vector<Date>>;

inline Data dataFromString(std::string_view text) { return Data(text.begin(), text.end()); }
inline std::string stringFromData(const Data& data) {
  return std::string(data.begin(), data.end());
}

}  // namespace platform::foundation
