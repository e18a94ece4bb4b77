#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "services/ServiceSettings.h"
#include "support/DataDirTest.h"
#include "support/NotRegularFiles.h"

namespace sentrova {
namespace {

class ServiceSettingsTest : public DataDirTest {
 protected:
  void TearDown() override {
    unsetenv("SENTROVA_TEST_SETTING");
    DataDirTest::TearDown();
  }
  std::filesystem::path file() const {
    return platform::foundation::Paths::configDir() / ServiceSettings::kFileName;
  }
};

TEST_F(ServiceSettingsTest, EnvironmentFirstThenTheFileInTheConfigFolder) {
  EXPECT_FALSE(ServiceSettings::value("SENTROVA_TEST_SETTING"));  // no file, no variable
  std::ofstream(file()) << "# outside services\n"
                           "  SENTROVA_TEST_SETTING = https://from.file/base \n"
                           "SENTROVA_TEST_SETTING_LONGER=other\n"
                           "SENTROVA_EMPTY=\n"
                           "not a setting line\n";
  EXPECT_EQ(ServiceSettings::value("SENTROVA_TEST_SETTING"), "https://from.file/base");
  EXPECT_FALSE(ServiceSettings::value("SENTROVA_EMPTY"));
  EXPECT_FALSE(ServiceSettings::value("SENTROVA"));

  setenv("SENTROVA_TEST_SETTING", "from-environment", 1);
  EXPECT_EQ(ServiceSettings::value("SENTROVA_TEST_SETTING"), "from-environment");
  setenv("SENTROVA_TEST_SETTING", "", 1);  // an empty variable does not hide the file
  EXPECT_EQ(ServiceSettings::value("SENTROVA_TEST_SETTING"), "https://from.file/base");
}

// A line break in a credential would become a header of its own in a request: such a value is
// not used, wherever it comes from, and is said once without being shown.
TEST_F(ServiceSettingsTest, AValueHoldingAControlCharacterIsNotUsed) {
  const struct {
    const char* name;
    const char* environment;  // null: from the file
    std::string line;
  } cases[] = {
      {"CR LF in the environment", "token\r\nX-Injected: 1", ""},
      {"escape in the environment", "abc\x1b[2J", ""},
      {"CR inside a line of the file", nullptr, "SENTROVA_TEST_SETTING=token\rX-Injected: 1\n"},
      {"DEL in the file", nullptr,
       "SENTROVA_TEST_SETTING=tok\x7f"
       "en\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file());
    unsetenv("SENTROVA_TEST_SETTING");
    if (c.environment) setenv("SENTROVA_TEST_SETTING", c.environment, 1);
    std::ofstream(file()) << c.line;
    platform::foundation::LogCapture capture;
    EXPECT_FALSE(ServiceSettings::value("SENTROVA_TEST_SETTING"));
    EXPECT_FALSE(ServiceSettings::value("SENTROVA_TEST_SETTING"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("SENTROVA_TEST_SETTING"), std::string::npos);
    EXPECT_NE(capture.lines()[0].find("control character"), std::string::npos);
    EXPECT_EQ(capture.lines()[0].find("token"), std::string::npos) << "the value is never shown";
  }
  // Tabs and spaces around a value are not part of it.
  unsetenv("SENTROVA_TEST_SETTING");
  std::ofstream(file()) << "SENTROVA_TEST_SETTING =\ttoken \r\n";
  EXPECT_EQ(ServiceSettings::value("SENTROVA_TEST_SETTING"), "token");
}

// What is not a regular file in the file's place is not waited on or read without end.
TEST_F(ServiceSettingsTest, AFileThatIsNotARegularFileIsSaidOnceAndSkipped) {
  for (const auto& c : notRegularFiles()) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(file());
    c.make(file());
    platform::foundation::LogCapture capture;
    EXPECT_FALSE(ServiceSettings::value("SENTROVA_TEST_SETTING"));
    EXPECT_FALSE(ServiceSettings::value("SENTROVA_OTHER_SETTING"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(c.reason), std::string::npos) << capture.lines()[0];
  }
}

}  // namespace
}  // namespace sentrova
