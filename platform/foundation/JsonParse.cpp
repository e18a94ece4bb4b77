#include "platform/foundation/JsonParse.h"

#include <utility>

#include "platform/foundation/QuotedText.h"

namespace platform::foundation {

namespace {

using nlohmann::json;

// Builds the value from the parser's events, as the library's own builder does, but keeps count
// of the levels: a container past the limit stops the parse, or is skipped with all it holds.
class DepthLimitedBuilder {
 public:
  explicit DepthLimitedBuilder(bool leaveOutDeepParts) : leaveOut_(leaveOutDeepParts) {}

  json root;
  std::vector<std::vector<std::string>> leftOut;
  bool tooDeep = false;

  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(json::number_integer_t value) { return put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return put(value); }
  bool number_float(json::number_float_t value, const std::string&) { return put(value); }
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
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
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

  bool open(json&& container) {
    if (skipped_ > 0) {
      ++skipped_;
      return true;
    }
    if (open_.size() >= kMaxJsonDepth) {
      tooDeep = true;
      if (!leaveOut_) return false;
      leftOut.push_back(path_);
      leftOut.back().push_back(nextName());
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
};

Result<JsonWithoutDeepParts> build(std::string_view text, bool leaveOutDeepParts) {
  if (!isUtf8(text)) return Error{"not UTF-8 text"};
  DepthLimitedBuilder builder(leaveOutDeepParts);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) {
    if (builder.tooDeep && !leaveOutDeepParts) {
      return Error{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    }
    return Error{"not valid JSON"};
  }
  return JsonWithoutDeepParts{std::move(builder.root), std::move(builder.leftOut)};
}

}  // namespace

Result<nlohmann::json> parseJson(std::string_view text) {
  auto built = build(text, false);
  if (!built) return Error{built.error()};
  return std::move(built->value);
}

Result<JsonWithoutDeepParts> parseJsonLeavingOutDeepParts(std::string_view text) {
  return build(text, true);
}

}  // namespace platform::foundation
