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
  const auto parsed = pf::parseJsonLeavingOutDeepParts(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // What is left out is the container at the 65th level, named by the members leading to it;
  // the 62 levels around it in each member stay.
  const std::string kept = nested(62, "");
  EXPECT_EQ(parsed->value, json::parse(R"({"a":1,"list":[true,)" + kept + R"(,false],"x":{"y":)" +
                                       kept + R"(,"z":2},"w":)" + nested(63) + "}"));
  ASSERT_EQ(parsed->leftOut.size(), 2u);
  std::vector<std::string> inList{"list", "1"};
  inList.resize(64, "0");
  std::vector<std::string> inX{"x", "y"};
  inX.resize(64, "0");
  EXPECT_EQ(parsed->leftOut[0], inList);
  EXPECT_EQ(parsed->leftOut[1], inX);

  // Text that is not JSON at all is still refused.
  EXPECT_EQ(pf::parseJsonLeavingOutDeepParts("[" + deep).error(), "not valid JSON");
}
