/*
 * Parses a strings table in a single forward pass. run loops over key = value; entries, calling
 * skipSpaceAndComments between tokens, quoted for each text and expect for the punctuation. The
 * position moves through advance(), so line_ counts newlines for messages. A helper that fails
 * stores the message in error_ and returns false or nothing, and run then returns that error at
 * once.
 */
#include "platform/foundation/StringsFile.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <optional>

namespace platform::foundation {

namespace {

void appendUtf8(std::string& out, char32_t cp) {
  char bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  // cp is always a scalar value here: lone surrogates are refused before this call, and a combined
  // pair yields at most 0x10FFFF.
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(cp));
  out.append(bytes, static_cast<std::size_t>(length));
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<StringsFile::Table> run() {
    StringsFile::Table table;
    while (true) {
      if (!skipSpaceAndComments()) return error_;
      if (atEnd()) return table;
      auto key = quoted("a quoted key");
      if (!key) return error_;
      if (!skipSpaceAndComments()) return error_;
      if (!expect('=')) return error_;
      if (!skipSpaceAndComments()) return error_;
      auto value = quoted("a quoted value");
      if (!value) return error_;
      if (!skipSpaceAndComments()) return error_;
      if (!expect(';')) return error_;
      // insert_or_assign lets a later duplicate key replace the earlier value.
      table.insert_or_assign(std::move(*key), std::move(*value));
    }
  }

 private:
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek(std::size_t ahead = 0) const {
    // Past the end this yields NUL, which matches none of the characters the callers look for, so
    // they need no bounds check.
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  void advance() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  bool fail(std::string message) {
    error_ = Error{"line " + std::to_string(line_) + ": " + message};
    return false;
  }

  bool skipSpaceAndComments() {
    while (!atEnd()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        advance();
      } else if (c == '/' && peek(1) == '*') {
        const int startLine = line_;
        // Skipping the two delimiters directly keeps the line count right, since neither is a
        // newline.
        pos_ += 2;
        while (!atEnd() && !(peek() == '*' && peek(1) == '/')) advance();
        if (atEnd()) {
          // An unterminated comment is reported on the line where it began.
          line_ = startLine;
          return fail("unterminated comment");
        }
        pos_ += 2;
      } else if (c == '/' && peek(1) == '/') {
        while (!atEnd() && peek() != '\n') advance();
      } else if (pos_ == 0 && text_.substr(0, 3) == "\xEF\xBB\xBF") {
        pos_ = 3;  // byte-order mark
      } else {
        return true;
      }
    }
    return true;
  }

  bool expect(char c) {
    if (atEnd() || peek() != c) return fail(std::string("expected '") + c + "'");
    advance();
    return true;
  }

  std::optional<unsigned> hex4() {
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = peek();
      unsigned d;
      if (c >= '0' && c <= '9') {
        d = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        d = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        d = static_cast<unsigned>(c - 'A' + 10);
      } else {
        fail("bad \\U escape");
        return std::nullopt;
      }
      v = v * 16 + d;
      advance();
    }
    return v;
  }

  std::optional<std::string> quoted(const char* what) {
    if (atEnd() || peek() != '"') {
      fail(std::string("expected ") + what);
      return std::nullopt;
    }
    const int startLine = line_;
    advance();
    std::string out;
    while (true) {
      if (atEnd()) {
        // This is reported at the line where the text opened, not where the input ran out.
        line_ = startLine;
        fail("unterminated text");
        return std::nullopt;
      }
      const char c = peek();
      advance();
      if (c == '"') return out;
      if (c != '\\') {
        // Other bytes, including non-ASCII ones, are copied without checking that they form UTF-8.
        out += c;
        continue;
      }
      if (atEnd()) continue;  // reported as unterminated on the next turn
      const char e = peek();
      advance();
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case '0':
          out += '\0';
          break;
        case 'U':
        case 'u': {
          auto unit = hex4();
          if (!unit) return std::nullopt;
          char32_t cp = *unit;
          if (cp >= 0xD800 && cp <= 0xDBFF && peek() == '\\' &&
              (peek(1) == 'U' || peek(1) == 'u')) {
            pos_ += 2;
            auto low = hex4();
            if (!low) return std::nullopt;
            if (*low < 0xDC00 || *low > 0xDFFF) {
              fail("unpaired surrogate");
              return std::nullopt;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
          } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            fail("unpaired surrogate");
            return std::nullopt;
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          out += e;  // \" \\ \' and any other escaped character stand for themselves
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  Error error_;
};

}  // namespace

// Each call builds a fresh Parser, so parse keeps no state between texts.
Result<StringsFile::Table> StringsFile::parse(std::string_view text) { return Parser(text).run(); }

}  // namespace platform::foundation
