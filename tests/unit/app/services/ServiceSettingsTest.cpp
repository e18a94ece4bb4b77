#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/foundation/Paths.h"
#include "services/ServiceSettings.h"
#include "support/DataDirTest.h"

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

}  // namespace
}  // namespace sentrova
