#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/JsonParse.h"

namespace pf = platform::foundation;
using nlohmann::json;

namespace {

// `levels` containers, each the only element or member of the one around it, around `inner`.
std::string nested(std::size_t levels, const std::string& inner = "1", bool objects = false) {
  std::string text;
  text.reserve(levels * 6 + inner.size());
  for (std::size_t i = 0; i < levels; ++i) text += objects ? R"({"k":)" : "[";
  text += inner;
  for (std::size_t i = 0; i < levels; ++i) text += objects ? '}' : ']';
  return text;
}

}  // namespace

TEST(JsonParse, ReadsWhatIsWithinTheLimitAndSaysWhyItRefusesTheRest) {
  const struct {
    const char* name;
    std::string text;
    const char* error;  // null: parsed
  } cases[] = {
      {"64 arrays", nested(64), nullptr},
      {"64 objects", nested(64, "1", true), nullptr},
      {"63 arrays around an empty object", nested(63, "{}"), nullptr},
      {"65 arrays", nested(65), "nested deeper than 64 levels"},
      {"64 objects around an empty list", nested(64, "[]", true), "nested deeper than 64 levels"},
      // Far deeper than a recursive parse, copy or destruction could take on the stack.
      {"200,000 arrays", nested(200000), "nested deeper than 64 levels"},
      {"200,000 objects", nested(200000, "1", true), "nested deeper than 64 levels"},
      {"unclosed 200,000 arrays", std::string(200000, '['), "nested deeper than 64 levels"},
      {"a bad byte in a text", "{\"a\":\"\xC3\x28\"}", "not UTF-8 text"},
      {"an overlong form", "[\"\xC0\xAF\"]", "not UTF-8 text"},
      {"Latin-1 outside a text", "[1]\xE9", "not UTF-8 text"},
      {"truncated", "{\"a\":", "not valid JSON"},
      {"two documents", "{} {}", "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"the largest double", "[1.7976931348623157e308,-1.7976931348623157e308]", nullptr},
      {"a number too small to tell from 0", "[1e-400]", nullptr},
      {"an integer beyond 64 bits", "[18446744073709551616]", nullptr},
      {"a number out of range", R"({"a":[1,1e400]})", "holding a number out of range"},
      {"one below", "[-1e400]", "holding a number out of range"},
      {"just beyond the largest double", "[1.7976931348623159e308]",
       "holding a number out of range"},
      {"an integer of 400 digits", "[1" + std::string(399, '0') + "]",
       "holding a number out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = pf::parseJson(c.text);
    if (!c.error) {
      ASSERT_TRUE(parsed.ok()) << parsed.error();
      EXPECT_EQ(parsed->dump(), json::parse(c.text).dump());
    } else {
      ASSERT_FALSE(parsed.ok());
      EXPECT_EQ(parsed.error(), c.error);
    }
  }
}

TEST(JsonParse, ValuesComeOutAsTheLibraryReadsThem) {
  const std::string text =
      R"({"b":[true,false,null,-3,18446744073709551615,2.5e-3,"\u00e9\n"],"a":{"x":{}},"a":7})";
  const auto parsed = pf::parseJson(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(*parsed, json::parse(text));
  EXPECT_TRUE((*parsed)["b"][4].is_number_unsigned());
}

TEST(JsonParse, LeavingOutDeepPartsKeepsTheRestAndNamesWhatWentWhere) {
  const std::string deep = nested(200000);
  const std::string text = R"({"a":1,"list":[true,)" + deep + R"(,false],"x":{"y":)" + deep +
                           R"(,"z":2},"w":)" + nested(63) + "}";
  const auto parsed = pf::parseJsonLeavingOutUnreadableParts(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // What is left out is the container at the 65th level, named by the members leading to it;
  // the 62 levels around it in each member stay.
  const std::string kept = nested(62, "");
  EXPECT_EQ(parsed->value, json::parse(R"({"a":1,"list":[true,)" + kept + R"(,false],"x":{"y":)" +
                                       kept + R"(,"z":2},"w":)" + nested(63) + "}"));
  ASSERT_EQ(parsed->tooDeep.size(), 2u);
  EXPECT_TRUE(parsed->outOfRange.empty());
  std::vector<std::string> inList{"list", "1"};
  inList.resize(64, "0");
  std::vector<std::string> inX{"x", "y"};
  inX.resize(64, "0");
  EXPECT_EQ(parsed->tooDeep[0], inList);
  EXPECT_EQ(parsed->tooDeep[1], inX);

  // Text that is not JSON at all is still refused.
  EXPECT_EQ(pf::parseJsonLeavingOutUnreadableParts("[" + deep).error(), "not valid JSON");
}

// A number beyond the range of a double goes alone, wherever it is, and is named; what only looks
// like one (in a text, or a number within range) stays.
TEST(JsonParse, LeavingOutUnreadablePartsDropsNumbersOutOfRangeAlone) {
  const std::string text =
      R"({"a":1e400,"b":2,"list":[1,-1e400,2e308,3,1E+999],"x":{"y":{"z":[true,-2.5e308]}},)"
      R"("t":"1e400 \" 1e400","\"k1e400":1e-400,"max":1.7976931348623157e308,)"
      R"("n":[[1e400]],"deep":)" +
      nested(70, "1e400") + "}";
  const auto parsed = pf::parseJsonLeavingOutUnreadableParts(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->value,
            json::parse(R"({"b":2,"list":[1,3],"x":{"y":{"z":[true]}},)"
                        R"("t":"1e400 \" 1e400","\"k1e400":0.0,"max":1.7976931348623157e308,)"
                        R"("n":[[]],"deep":)" +
                        nested(63, "") + "}"));
  // Elements by the index they would have had among those kept.
  const std::vector<std::vector<std::string>> outOfRange = {
      {"a"}, {"list", "1"}, {"list", "1"}, {"list", "2"}, {"x", "y", "z", "1"}, {"n", "0", "0"}};
  EXPECT_EQ(parsed->outOfRange, outOfRange);
  EXPECT_EQ(parsed->tooDeep.size(), 1u) << "the number inside is gone with it";

  // Many of them cost one more parse, not one each.
  std::string many = "[";
  for (int i = 0; i < 100000; ++i) many += "1e400,2,";
  many += "3]";
  const auto kept = pf::parseJsonLeavingOutUnreadableParts(many);
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_EQ(kept->value.size(), 100001u);
  EXPECT_EQ(kept->outOfRange.size(), 100000u);

  // A document that is such a number has nothing left; text that is not JSON stays refused.
  EXPECT_EQ(pf::parseJsonLeavingOutUnreadableParts("1e400").error(),
            "holding a number out of range");
  EXPECT_EQ(pf::parseJsonLeavingOutUnreadableParts("[1e400,]").error(), "not valid JSON");
  EXPECT_EQ(pf::parseJsonLeavingOutUnreadableParts("[1e400,1.]").error(), "not valid JSON");
  EXPECT_EQ(pf::parseJsonLeavingOutUnreadableParts("[1e400,\"1e400]").error(), "not valid JSON");
}
