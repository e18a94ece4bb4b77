#pragma once
// Parser of string-resource tables in the platform's text format:
//
//   /* comment */  // comment
//   "key" = "value";
//
// Keys and values are quoted UTF-8 texts with the escapes \" \\ \n \t \r \0 and \Uxxxx (four
// hex digits, UTF-16; a surrogate pair is two escapes). A key given twice keeps its last value.

#include <map>
#include <string>
#include <string_view>

#include "platform/foundation/Result.h"

namespace platform::foundation {

class StringsFile {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  // The table, or the first error when the text is not a valid table; its message begins with
  // the (1-based) line: "line 3: expected ';'".
  static Result<Table> parse(std::string_view text);
};

}  // namespace platform::foundation
