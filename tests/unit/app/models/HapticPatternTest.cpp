/*
 * Checks how haptic pattern JSON decodes into AppleHapticAudioPattern and how it is written back
 * out. decode yields nothing for the whole document when any known member has a wrong type or an
 * unknown identifier, but it silently drops members it does not know. patternDictionary and encode
 * write only the members that are present, so absent and null members vanish, and decode(encode())
 * returns an equal value.
 */
#include <gtest/gtest.h>

#include "models/AppleHapticAudioPattern.h"

namespace sentrova {
namespace {

using Pattern = AppleHapticAudioPattern;

// "Metadata" and "EventWaveformUseVolumeEnvelope" are not members of the model, so decoding drops
// them and the dictionary written back lacks them.
TEST(HapticPattern, DecodesKnownMembersAndDropsTheRest) {
  const auto doc = Pattern::decode(R"({
    "Pattern": [{"Event": {"Time": 0, "EventType": "HapticContinuous", "EventDuration": 0.5,
                 "EventParameters": [{"ParameterID": "HapticIntensity", "ParameterValue": 1}],
                 "EventWaveformUseVolumeEnvelope": true}}],
    "Metadata": {"Project": "x"}})");
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->version);
  ASSERT_TRUE(doc->pattern && doc->pattern->size() == 1);
  const auto& event = doc->pattern->front().event;
  ASSERT_TRUE(event);
  EXPECT_EQ(event->time, 0.0);
  EXPECT_EQ(event->eventType, Pattern::EventType::hapticContinuous);
  EXPECT_EQ(event->eventDuration, 0.5);
  ASSERT_TRUE(event->eventParameters && event->eventParameters->size() == 1);
  EXPECT_EQ(event->eventParameters->front().parameterID,
            Pattern::EventParameterID::hapticIntensity);
  EXPECT_EQ(event->eventParameters->front().parameterValue, 1.0f);

  const auto dictionary = doc->patternDictionary();
  ASSERT_TRUE(dictionary);
  EXPECT_EQ(*dictionary, nlohmann::json::parse(R"({"Pattern": [{"Event": {"Time": 0,
      "EventType": "HapticContinuous", "EventDuration": 0.5,
      "EventParameters": [{"ParameterID": "HapticIntensity", "ParameterValue": 1}]}}]})"));
  EXPECT_FALSE(dictionary->contains("Version"));
}

// Each text must fail. The cases are an event type or parameter ID outside the known sets, an
// event parameter ID used as a curve ID, a string or boolean where a number is expected, and an
// object where the pattern array is expected. The rest are a bare number as an element, a value
// too large for a float, a top-level array, and text that is not JSON.
TEST(HapticPattern, WrongTypesAndUnknownIdentifiersFailTheWholeDocument) {
  const char* bad[] = {
      R"({"Pattern": [{"Event": {"EventType": "AudioCustom"}}]})",
      R"({"Pattern": [{"Event": {"EventParameters": [{"ParameterID": "AudioVolume"}]}}]})",
      R"({"Pattern": [{"ParameterCurve": {"ParameterID": "HapticIntensity"}}]})",
      R"({"Pattern": [{"Event": {"EventParameters": [{"ParameterValue": "1"}]}}]})",
      R"({"Version": "1.0"})",
      R"({"Pattern": {"Event": {}}})",
      R"({"Pattern": [1]})",
      R"({"Pattern": [{"Event": {"Time": true}}]})",
      R"({"Pattern": [{"Event": {"EventParameters": [{"ParameterValue": 1e300}]}}]})",
      R"([])",
      R"(not json)",
  };
  for (const char* text : bad) EXPECT_FALSE(Pattern::decode(text)) << text;
}

// An empty object decodes to a default pattern and writes back as an empty object. A null Version
// and a null Event read as absent, and an element with neither member encodes as {}.
TEST(HapticPattern, EmptyAndNullMembersStayAbsent) {
  const auto empty = Pattern::decode("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, Pattern{});
  EXPECT_EQ(empty->patternDictionary(), nlohmann::json::object());

  const auto doc = Pattern::decode(R"({"Version": null, "Pattern": [{}, {"Event": null}]})");
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->version);
  ASSERT_EQ(doc->pattern->size(), 2u);
  EXPECT_FALSE(doc->pattern->at(0).event || doc->pattern->at(0).parameterCurve);
  EXPECT_EQ(doc->encode(), R"({"Pattern":[{},{}]})");
}

// Comparing patternDictionary with the parsed input holds only if numbers such as 0.3 come back in
// the short form they were written in.
TEST(HapticPattern, CurvesRoundTripAndFloatsKeepTheirShortForm) {
  const char* text = R"({"Version":1,"Pattern":[{"ParameterCurve":{"ParameterID":
      "HapticSharpnessControl","Time":0.1,"ParameterCurveControlPoints":[{"Time":0,
      "ParameterValue":0.3}]}},{"Event":{"EventType":"HapticTransient","EventDuration":0.25}}]})";
  const auto doc = Pattern::decode(text);
  ASSERT_TRUE(doc);
  EXPECT_EQ(Pattern::decode(doc->encode()), doc);
  EXPECT_EQ(doc->patternDictionary(), nlohmann::json::parse(text));
  // The loop period comes from the first element that has an event with a duration.
  EXPECT_EQ(doc->firstEventDuration(), 0.25);
  // An event without EventDuration gives no duration.
  EXPECT_FALSE(Pattern::decode(R"({"Pattern":[{"Event":{"Time":0}}]})")->firstEventDuration());
}

}  // namespace
}  // namespace sentrova
