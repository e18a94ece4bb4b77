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
#include <variant>

namespace platform::foundation {

class StringsFile {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  struct Error {
    int line = 0;  // 1-based
    std::string message;
  };

  // The table, or the first error (with its line) when the text is not a valid table.
  static std::variant<Table, Error> parse(std::string_view text);
};

}  // namespace platform::foundation
