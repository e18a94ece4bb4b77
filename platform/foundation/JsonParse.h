#pragma once
// JSON text from outside the program (files, servers, stored data) is parsed here and nowhere
// else. The parse keeps no recursion of its own, and no value nested deeper than kMaxJsonDepth
// levels is ever built, so neither the parse nor a later copy, comparison, dump or destruction
// of the value can run out of stack, however deep the text is nested.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::foundation {

// Arrays and objects count one level each; the document itself is the first. No document the
// program knows comes near it.
inline constexpr std::size_t kMaxJsonDepth = 64;

// The value of `text`, or an Error whose message finishes the sentence "The ... is ": "not
// UTF-8 text", "not valid JSON", "nested deeper than 64 levels" or "holding a number out of
// range" (beyond the range of a double, such as 1e400).
Result<nlohmann::json> parseJson(std::string_view text);

// As parseJson, but a part that cannot be read is left out, with the member or element it is,
// instead of failing the whole document: an array or object nested too deeply, and a number out
// of range. A document that is itself such a number fails as with parseJson.
struct JsonWithoutUnreadableParts {
  nlohmann::json value;
  // For each part left out, the names of the members leading to it, outermost first (an array
  // element by its index as decimal text): the containers nested too deeply, and the numbers out
  // of range.
  std::vector<std::vector<std::string>> tooDeep;
  std::vector<std::vector<std::string>> outOfRange;
};
Result<JsonWithoutUnreadableParts> parseJsonLeavingOutUnreadableParts(std::string_view text);

}  // namespace platform::foundation
