#include "platform/foundation/JsonParse.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/foundation/QuotedText.h"

namespace platform::foundation {

namespace {

using nlohmann::json;

// The library's error for a number beyond the range of a double ("number overflow").
constexpr int kNumberOutOfRange = 406;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the JSON number that starts at `i` (as JSON's grammar reads it, the longest one),
// or npos where none does.
std::size_t numberEnd(std::string_view text, std::size_t i) {
  const auto digits = [&](std::size_t j) {
    while (j < text.size() && isDigit(text[j])) ++j;
    return j;
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (i == text.size() || !isDigit(text[i])) return std::string_view::npos;
  i = text[i] == '0' ? i + 1 : digits(i);
  if (i < text.size() && text[i] == '.') {
    if (++i == text.size() || !isDigit(text[i])) return std::string_view::npos;
    i = digits(i);
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    if (++i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size() || !isDigit(text[i])) return std::string_view::npos;
    i = digits(i);
  }
  return i;
}

// Whether a JSON number is beyond the range of a double, as the library reads numbers (whatever
// the program's locale).
bool outOfRange(std::string_view number) {
  static const locale_t kC = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
  return std::isinf(strtod_l(std::string(number).c_str(), nullptr, kC));
}

// `text` with each number out of range replaced by 0, and the places of those among all the
// numbers of the text, counted from 0. Texts and numbers are found by JSON's grammar; where the
// text is not JSON, a parse of the result fails where a parse of `text` would.
struct NumbersReplaced {
  std::string text;
  std::vector<std::size_t> places;
};
NumbersReplaced replaceNumbersOutOfRange(std::string_view text) {
  NumbersReplaced out;
  out.text.reserve(text.size());
  std::size_t numbers = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '"') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      out.text.append(text.substr(i, end - i));
      i = end;
    } else if (const std::size_t end = numberEnd(text, i); end != std::string_view::npos) {
      const std::string_view number = text.substr(i, end - i);
      if (outOfRange(number)) {
        out.text += '0';
        out.places.push_back(numbers);
      } else {
        out.text.append(number);
      }
      ++numbers;
      i = end;
    } else {
      out.text += text[i++];
    }
  }
  return out;
}

// Builds the value from the parser's events, as the library's own builder does, but keeps count
// of the levels: a container past the limit stops the parse, or is skipped with all it holds.
// The numbers at `outOfRange` (their places among all the numbers, as replaceNumbersOutOfRange
// gives them) are left out.
class LimitedBuilder {
 public:
  explicit LimitedBuilder(bool leaveOutUnreadableParts, std::vector<std::size_t> outOfRange = {})
      : leaveOut_(leaveOutUnreadableParts), outOfRange_(std::move(outOfRange)) {}

  json root;
  std::vector<std::vector<std::string>> tooDeepParts;
  std::vector<std::vector<std::string>> outOfRangeParts;
  bool tooDeep = false;
  bool numberOutOfRange = false;

  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(json::number_integer_t value) { return number(value); }
  bool number_unsigned(json::number_unsigned_t value) { return number(value); }
  bool number_float(json::number_float_t value, const std::string&) { return number(value); }
  bool string(std::string& value) { return put(std::move(value)); }
  bool binary(json::binary_t& value) { return put(json::binary(std::move(value))); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(std::string& name) {
    if (skipped_ == 0) key_ = std::move(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    numberOutOfRange = error.id == kNumberOutOfRange;
    return false;
  }

 private:
  // The name the next value gets in the container it goes into.
  std::string nextName() const {
    const json& parent = *open_.back();
    return parent.is_array() ? std::to_string(parent.size()) : key_;
  }

  // Puts a value where the next one goes: the document itself, the end of the open array, or
  // the member of the open object named by the last key. Containers still open are never
  // moved by this, as values go only into the innermost one.
  json* place(json&& value) {
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    json& member = parent[key_];
    member = std::move(value);
    return &member;
  }

  bool put(json&& value) {
    if (skipped_ == 0) place(std::move(value));
    return true;
  }

  bool number(json&& value) {
    const std::size_t place = numbers_++;
    if (next_ == outOfRange_.size() || outOfRange_[next_] != place) return put(std::move(value));
    ++next_;
    if (skipped_ > 0) return true;
    if (open_.empty()) {  // the document itself: nothing is left
      numberOutOfRange = true;
      return false;
    }
    outOfRangeParts.push_back(path_);
    outOfRangeParts.back().push_back(nextName());
    return true;
  }

  bool open(json&& container) {
    if (skipped_ > 0) {
      ++skipped_;
      return true;
    }
    if (open_.size() >= kMaxJsonDepth) {
      tooDeep = true;
      if (!leaveOut_) return false;
      tooDeepParts.push_back(path_);
      tooDeepParts.back().push_back(nextName());
      skipped_ = 1;
      return true;
    }
    if (!open_.empty()) path_.push_back(nextName());
    open_.push_back(place(std::move(container)));
    return true;
  }

  bool close() {
    if (skipped_ > 0) {
      --skipped_;
      return true;
    }
    open_.pop_back();
    if (!path_.empty()) path_.pop_back();
    return true;
  }

  const bool leaveOut_;
  std::vector<json*> open_;        // the containers being filled, outermost first
  std::vector<std::string> path_;  // their names, the document's own left out
  std::string key_;
  std::size_t skipped_ = 0;  // levels open inside a container left out
  const std::vector<std::size_t> outOfRange_;
  std::size_t numbers_ = 0;  // numbers seen so far
  std::size_t next_ = 0;     // the next of outOfRange_ to come
};

Result<JsonWithoutUnreadableParts> build(std::string_view text, bool leaveOutUnreadableParts) {
  if (!isUtf8(text)) return Error{"not UTF-8 text"};
  auto builder = std::make_unique<LimitedBuilder>(leaveOutUnreadableParts);
  bool parsed = json::sax_parse(text.begin(), text.end(), builder.get());
  if (!parsed && leaveOutUnreadableParts && builder->numberOutOfRange) {
    // The library stops at a number out of range; a second parse finds 0 in its place, and
    // every other such number's, and leaves them out.
    const NumbersReplaced replaced = replaceNumbersOutOfRange(text);
    builder = std::make_unique<LimitedBuilder>(true, replaced.places);
    parsed = json::sax_parse(replaced.text.begin(), replaced.text.end(), builder.get());
  }
  if (!parsed) {
    if (builder->tooDeep && !leaveOutUnreadableParts) {
      return Error{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    }
    if (builder->numberOutOfRange) return Error{"holding a number out of range"};
    return Error{"not valid JSON"};
  }
  return JsonWithoutUnreadableParts{std::move(builder->root), std::move(builder->tooDeepParts),
                                    std::move(builder->outOfRangeParts)};
}

}  // namespace

Result<nlohmann::json> parseJson(std::string_view text) {
  auto built = build(text, false);
  if (!built) return Error{built.error()};
  return std::move(built->value);
}

Result<JsonWithoutUnreadableParts> parseJsonLeavingOutUnreadableParts(std::string_view text) {
  return build(text, true);
}

}  // namespace platform::foundation
