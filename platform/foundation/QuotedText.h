#pragma once
// Outside input shown in a message: between single quotes, at most 80 characters of it (then
// "..."), with control bytes, C1 controls and bytes that are not UTF-8 written as \xNN, so that
// a huge line or a terminal escape sequence in a bad file cannot flood or drive the terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::foundation {

inline constexpr std::size_t kQuotedCharacters = 80;

std::string quoteInput(std::string_view text, std::size_t maxCharacters = kQuotedCharacters);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isUtf8(std::string_view text);

}  // namespace platform::foundation
