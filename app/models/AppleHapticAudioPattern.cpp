/*
 * Reads and writes haptic pattern JSON. Decoding walks the document top-down through per-level
 * readers that throw a private failure on any wrong type or unknown name; the failure is caught
 * once at the top and becomes no document. Encoding mirrors this with per-level writers that emit
 * only present fields. Enum values go through small name tables used in both directions, and the
 * pattern dictionary is the encoded text parsed back.
 */
#include "models/AppleHapticAudioPattern.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/foundation/JsonParse.h"

namespace sentrova {

namespace {

using Document = AppleHapticAudioPattern;
using json = nlohmann::json;

// Thrown inside decoding only; turned into "no document".
struct DecodeFailure {};

// A fixed table pairing each enum value with its JSON spelling, searched linearly in both
// directions.
template <class E, std::size_t N>
using Names = std::array<std::pair<E, std::string_view>, N>;

constexpr Names<Document::EventType, 2> kEventTypes{
    {{Document::EventType::hapticContinuous, "HapticContinuous"},
     {Document::EventType::hapticTransient, "HapticTransient"}}};
constexpr Names<Document::EventParameterID, 2> kEventParameterIDs{
    {{Document::EventParameterID::hapticIntensity, "HapticIntensity"},
     {Document::EventParameterID::hapticSharpness, "HapticSharpness"}}};
constexpr Names<Document::ParameterID, 2> kParameterIDs{
    {{Document::ParameterID::hapticIntensityControl, "HapticIntensityControl"},
     {Document::ParameterID::hapticSharpnessControl, "HapticSharpnessControl"}}};

// Any item or member that should be an object but is not fails the whole decode.
const json& object(const json& value) {
  if (!value.is_object()) throw DecodeFailure{};
  return value;
}

// The member `key` when present and not null.
const json* member(const json& obj, const char* key) {
  const auto it = obj.find(key);
  // Absent and JSON null are treated alike, so a field written as null decodes as missing rather
  // than failing.
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

std::optional<double> number(const json& obj, const char* key) {
  const json* v = member(obj, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) throw DecodeFailure{};
  return v->get<double>();
}

std::optional<float> number32(const json& obj, const char* key) {
  auto v = number(obj, key);
  if (!v) return std::nullopt;
  // Finite values beyond float range fail instead of becoming infinity; non-finite values are
  // passed to the cast. For example, 1e39 exceeds the float maximum of about 3.4e38 and fails.
  if (std::isfinite(*v) && std::fabs(*v) > std::numeric_limits<float>::max()) throw DecodeFailure{};
  return static_cast<float>(*v);
}

template <class E, std::size_t N>
std::optional<E> enumeration(const json& obj, const char* key, const Names<E, N>& names) {
  const json* v = member(obj, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw DecodeFailure{};
  const auto& text = v->get_ref<const std::string&>();
  for (const auto& [value, name] : names) {
    if (name == text) return value;
  }
  // A string missing from the table, such as "HapticFoo", fails the decode; names must match
  // exactly, including case.
  throw DecodeFailure{};
}

template <class T, class Read>
std::optional<std::vector<T>> list(const json& obj, const char* key, Read read) {
  const json* v = member(obj, key);
  if (!v) return std::nullopt;
  if (!v->is_array()) throw DecodeFailure{};
  std::vector<T> out;
  out.reserve(v->size());
  // Each element must be an object; one bad element fails the whole document, not just that
  // element.
  for (const json& item : *v) out.push_back(read(object(item)));
  return out;
}

Document::EventParameter readEventParameter(const json& obj) {
  return {enumeration(obj, "ParameterID", kEventParameterIDs), number32(obj, "ParameterValue")};
}

Document::Event readEvent(const json& obj) {
  return {number(obj, "Time"), enumeration(obj, "EventType", kEventTypes),
          number(obj, "EventDuration"),
          list<Document::EventParameter>(obj, "EventParameters", readEventParameter)};
}

Document::ParameterCurveControlPoint readControlPoint(const json& obj) {
  return {number(obj, "Time"), number32(obj, "ParameterValue")};
}

Document::ParameterCurve readCurve(const json& obj) {
  return {enumeration(obj, "ParameterID", kParameterIDs), number(obj, "Time"),
          list<Document::ParameterCurveControlPoint>(obj, "ParameterCurveControlPoints",
                                                     readControlPoint)};
}

Document::Pattern readPattern(const json& obj) {
  Document::Pattern p;
  // Either half of an element may be absent; an element with neither decodes as an empty pattern.
  if (const json* e = member(obj, "Event")) p.event = readEvent(object(*e));
  if (const json* c = member(obj, "ParameterCurve")) p.parameterCurve = readCurve(object(*c));
  return p;
}

// A 32-bit float written with its shortest decimal form (0.3f as 0.3, not 0.30000001192...).
json floatValue(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double asDouble = value;
  // If this parse fails, from_chars leaves asDouble unchanged, so the widened float value is
  // written.
  std::from_chars(buffer.data(), result.ptr, asDouble);
  return asDouble;
}

template <class E, std::size_t N>
std::string_view nameOf(E value, const Names<E, N>& names) {
  for (const auto& [v, name] : names) {
    if (v == value) return name;
  }
  return {};
}

template <class T>
void put(json& obj, const char* key, const std::optional<T>& value) {
  if (value) obj[key] = *value;
}
// For optional<float>, this non-template overload is preferred over the template, so 32-bit values
// go through the shortest-decimal writer.
void put(json& obj, const char* key, const std::optional<float>& value) {
  if (value) obj[key] = floatValue(*value);
}
template <class E, std::size_t N>
void putEnum(json& obj, const char* key, const std::optional<E>& value, const Names<E, N>& names) {
  if (value) obj[key] = nameOf(*value, names);
}
template <class T, class Write>
void putList(json& obj, const char* key, const std::optional<std::vector<T>>& items, Write write) {
  // An absent list writes no key, while an empty one writes []. Decoding keeps the same
  // distinction.
  if (!items) return;
  json array = json::array();
  for (const T& item : *items) array.push_back(write(item));
  obj[key] = std::move(array);
}

json write(const Document::EventParameter& p) {
  json obj = json::object();
  putEnum(obj, "ParameterID", p.parameterID, kEventParameterIDs);
  put(obj, "ParameterValue", p.parameterValue);
  return obj;
}

json write(const Document::Event& e) {
  json obj = json::object();
  put(obj, "Time", e.time);
  putEnum(obj, "EventType", e.eventType, kEventTypes);
  put(obj, "EventDuration", e.eventDuration);
  putList(obj, "EventParameters", e.eventParameters,
          [](const Document::EventParameter& p) { return write(p); });
  return obj;
}

json write(const Document::ParameterCurveControlPoint& c) {
  json obj = json::object();
  put(obj, "Time", c.time);
  put(obj, "ParameterValue", c.parameterValue);
  return obj;
}

json write(const Document::ParameterCurve& c) {
  json obj = json::object();
  putEnum(obj, "ParameterID", c.parameterID, kParameterIDs);
  put(obj, "Time", c.time);
  putList(obj, "ParameterCurveControlPoints", c.parameterCurveControlPoints,
          [](const Document::ParameterCurveControlPoint& p) { return write(p); });
  return obj;
}

json write(const Document::Pattern& p) {
  json obj = json::object();
  if (p.event) obj["Event"] = write(*p.event);
  if (p.parameterCurve) obj["ParameterCurve"] = write(*p.parameterCurve);
  return obj;
}

}  // namespace

std::optional<AppleHapticAudioPattern> AppleHapticAudioPattern::decode(std::string_view text) {
  const auto document = platform::foundation::parseJson(text);
  if (!document) return std::nullopt;
  try {
    const json& obj = object(*document);
    // Both top-level fields are optional, so "{}" decodes to a document with no version and no
    // pattern.
    return AppleHapticAudioPattern{number(obj, "Version"),
                                   list<Pattern>(obj, "Pattern", readPattern)};
  } catch (const DecodeFailure&) {
    return std::nullopt;
  }
}

std::string AppleHapticAudioPattern::encode() const {
  json obj = json::object();
  put(obj, "Version", version);
  putList(obj, "Pattern", pattern, [](const Pattern& p) { return write(p); });
  // The default json object keeps its keys sorted, so the text lists them alphabetically, not in
  // the order they were put.
  return obj.dump();
}

std::optional<nlohmann::json> AppleHapticAudioPattern::patternDictionary() const {
  // Round-trips through text, so the result is a fresh parse of exactly what encode emits; a
  // result that is not an object is reported as none.
  auto parsed = platform::foundation::parseJson(encode());
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return std::move(parsed).value();
}

std::optional<double> AppleHapticAudioPattern::firstEventDuration() const {
  if (!pattern) return std::nullopt;
  for (const Pattern& element : *pattern) {
    // The first element whose event has a duration wins; elements with only a curve, or events
    // without a duration, are passed over. For example, [curve, event without duration, event with
    // 0.5] gives 0.5.
    if (element.event && element.event->eventDuration) return element.event->eventDuration;
  }
  return std::nullopt;
}

}  // namespace sentrova
