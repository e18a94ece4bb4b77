#pragma once
// The haptic pattern model: the parts of a haptic pattern file (a JSON document, extension
// "ahap") that the vibration service reads for a looped pattern. Every field is optional; keys
// the model does not know are dropped; a present value of the wrong JSON type, or an enumeration
// text other than the ones below, fails the whole document.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sentrova {

struct AppleHapticAudioPattern {
  enum class EventType { hapticContinuous, hapticTransient };        // "HapticContinuous"...
  enum class EventParameterID { hapticIntensity, hapticSharpness };  // "HapticIntensity"...
  enum class ParameterID { hapticIntensityControl, hapticSharpnessControl };  // "...Control"

  struct EventParameter {
    std::optional<EventParameterID> parameterID;  // "ParameterID"
    std::optional<float> parameterValue;          // "ParameterValue"
    bool operator==(const EventParameter&) const = default;
  };

  struct Event {
    std::optional<double> time;                                  // "Time"
    std::optional<EventType> eventType;                          // "EventType"
    std::optional<double> eventDuration;                         // "EventDuration"
    std::optional<std::vector<EventParameter>> eventParameters;  // "EventParameters"
    bool operator==(const Event&) const = default;
  };

  struct ParameterCurveControlPoint {
    std::optional<double> time;           // "Time"
    std::optional<float> parameterValue;  // "ParameterValue"
    bool operator==(const ParameterCurveControlPoint&) const = default;
  };

  struct ParameterCurve {
    std::optional<ParameterID> parameterID;  // "ParameterID"
    std::optional<double> time;              // "Time"
    std::optional<std::vector<ParameterCurveControlPoint>>
        parameterCurveControlPoints;  // "ParameterCurveControlPoints"
    bool operator==(const ParameterCurve&) const = default;
  };

  struct Pattern {
    std::optional<Event> event;                    // "Event"
    std::optional<ParameterCurve> parameterCurve;  // "ParameterCurve"
    bool operator==(const Pattern&) const = default;
  };

  std::optional<double> version;                // "Version"
  std::optional<std::vector<Pattern>> pattern;  // "Pattern"
  bool operator==(const AppleHapticAudioPattern&) const = default;

  // The document in `json`, or nullopt when it does not decode.
  static std::optional<AppleHapticAudioPattern> decode(std::string_view json);
  // The document as compact JSON; absent fields are left out.
  std::string encode() const;
  // The haptic engine's pattern dictionary: the encoded document parsed back as a JSON object.
  std::optional<nlohmann::json> patternDictionary() const;
  // The duration of the first element's event that has one: the loop period of a looped play.
  std::optional<double> firstEventDuration() const;
};

}  // namespace sentrova
