// The program headless against outside services on a loopback server that fail in the ways a
// real network does: whatever they answer, the splash screen leaves for the onboarding variant
// they name (the introduction with videos when they name none), which shows the texts that
// arrived (the application's own for the rest).
// Answers that never come cost real time even headless; they are tried once per service in the
// threaded tests.

#include <gtest/gtest.h>
#include <httplib.h>

#include "support/DataDirTest.h"
#include "support/HeadlessProgram.h"
#include "support/LoopbackServer.h"

namespace {

constexpr const char* kFirstPage =
    R"({"data":[{"key":"charge","namespace":"app","language":"en","text":"Unplugged"}]})";

class ApplicationServicesTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    server.routes().Get(
        "/api/v2/translations", [](const httplib::Request& req, httplib::Response& res) {
          const std::string page = req.get_param_value("page");
          res.set_content(page == "0" ? kFirstPage : R"({"data":[]})", "application/json");
        });
    // The second page of each broken service.
    server.routes().Get(
        "/error/api/v2/translations", [](const httplib::Request& req, httplib::Response& res) {
          if (req.get_param_value("page") == "0")
            return res.set_content(kFirstPage, "application/json");
          res.status = 500;
          res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
        });
    server.routes().Get(
        "/malformed/api/v2/translations", [](const httplib::Request& req, httplib::Response& res) {
          if (req.get_param_value("page") == "0")
            return res.set_content(kFirstPage, "application/json");
          res.set_content(R"({"data":[{"key":"charge_desc","text":)", "application/json");
        });
    server.routes().Get("/config/blue", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          R"({"placements":{"main_onboarding":{"remote_config":{"onboarding_type":"13_SCREENS_BLUE"}}}})",
          "application/json");
    });
    server.routes().Get("/config/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("<html>down</html>", "text/html");
    });
    server.routes().Get("/config/malformed", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"placements":{"main_onb)", "application/json");
    });
    server.routes().Get("/config/other", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"placements":{"paywall":{"remote_config":{}}}})", "application/json");
    });
    server.start();
  }

  LoopbackServer server;
};

TEST_F(ApplicationServicesTest, TheSplashLeavesWhateverTheServicesAnswer) {
  // Nothing listens on port 1 of the loopback: connections are refused at once.
  const std::string refused = "http://127.0.0.1:1";
  struct Case {
    const char* name;
    std::string translations, configuration;  // addresses; empty: none configured
    double leavesAt;
    const char* firstTitle;  // of the video introduction's first page
    const char* variant;
  };
  const char* own = "Charger removal";
  const Case cases[] = {
      {"nothing configured", "", "", 1.5, own, "standartAnimated"},
      {"translations refused", refused, "", 1.5, own, "standartAnimated"},
      {"translations: all pages", server.url(""), "", 1.5, "Unplugged", "standartAnimated"},
      {"translations: status 500 with HTML", server.url("/error"), "", 1.5, "Unplugged",
       "standartAnimated"},
      {"translations: malformed JSON", server.url("/malformed"), "", 1.5, "Unplugged",
       "standartAnimated"},
      {"configuration names a variant", "", server.url("/config/blue"), 1.5, own,
       "thirteenScreensBlue"},
      {"configuration refused", "", refused + "/config", 5.5, own, "standartAnimated"},
      {"configuration: status 500", "", server.url("/config/error"), 5.5, own, "standartAnimated"},
      {"configuration: malformed", "", server.url("/config/malformed"), 5.5, own,
       "standartAnimated"},
      {"configuration without main_onboarding", "", server.url("/config/other"), 5.5, own,
       "standartAnimated"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessProgram app(SENTROVA_EXECUTABLE);
    app.folder = dataDir() / std::to_string(index++);
    app.environment = {"LANGUAGE=en_US"};
    if (!c.translations.empty())
      app.environment.push_back("SENTROVA_TRANSLATIONS_URL=" + c.translations);
    if (!c.configuration.empty())
      app.environment.push_back("SENTROVA_REMOTE_CONFIG_URL=" + c.configuration);
    const auto run =
        app.run("wait " + std::to_string(c.leavesAt - 0.05) + "\nviews\nwait 0.1\nviews\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = HeadlessProgram::viewDumps(run.out);
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    EXPECT_NE(dumps[0].find("SplashProgressView"), std::string::npos) << dumps[0];
    if (std::string(c.variant) == "thirteenScreensBlue") {
      // A question flow: its first page, with the continue button.
      EXPECT_NE(dumps[1].find("\"LET\u2019S GO!\""), std::string::npos) << dumps[1] << run.err;
      EXPECT_NE(dumps[1].find("PaywallPageIndicatorView ("), std::string::npos) << dumps[1];
      continue;
    }
    // The introduction with videos: its first page, with the continue button.
    EXPECT_NE(dumps[1].find("PlayerView (0, 0, 390, 844)"), std::string::npos)
        << dumps[1] << run.err;
    EXPECT_NE(dumps[1].find("ContionueButtonNew ("), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[1].find(std::string("\"") + c.firstTitle + "\""), std::string::npos)
        << dumps[1];
    EXPECT_NE(dumps[1].find("\"The alarm sounds when someone unplugs your phone.\""),
              std::string::npos)
        << "the other texts are our own";
  }
}

}  // namespace
