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
// UTF-8 text", "not valid JSON" or "nested deeper than 64 levels".
Result<nlohmann::json> parseJson(std::string_view text);

// As parseJson, but an array or object nested too deeply is left out, with the member or
// element it is, instead of failing the whole document.
struct JsonWithoutDeepParts {
  nlohmann::json value;
  // For each part left out, the names of the members leading to it, outermost first (an array
  // element by its index as decimal text).
  std::vector<std::vector<std::string>> leftOut;
};
Result<JsonWithoutDeepParts> parseJsonLeavingOutDeepParts(std::string_view text);

}  // namespace platform::foundation
