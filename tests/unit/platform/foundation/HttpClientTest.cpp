// Where a request may go: credentials stay with their origin, https is never given up for plain
// http, and a token travels in clear only to this machine.
#include <gtest/gtest.h>

#include "platform/foundation/HttpClient.h"

using platform::foundation::HttpClient;

TEST(HttpClient, WhereARequestMayGo) {
  struct Case {
    const char* url;
    bool credentials;
    const char* from;     // the address that redirected here, or null
    const char* refusal;  // part of the reason, or null when allowed
  };
  const Case cases[] = {
      {"https://loc.test/x", true, nullptr, nullptr},
      {"http://127.0.0.1:18080/x", true, nullptr, nullptr},
      {"http://127.0.0.2/x", true, nullptr, nullptr},
      {"http://localhost:8080/x", true, nullptr, nullptr},
      {"http://[::1]:8080/x", true, nullptr, nullptr},
      {"http://loc.test/x", true, nullptr, "plain http"},
      {"http://128.0.0.1/x", true, nullptr, "plain http"},
      {"http://loc.test/x", false, nullptr, nullptr},
      {"file:///etc/passwd", false, nullptr, "unsupported"},
      // Redirects.
      {"https://loc.test/y", true, "https://loc.test/x", nullptr},
      {"https://LOC.test:443/y", true, "https://loc.test/x", nullptr},
      {"http://127.0.0.1:18080/y", true, "http://127.0.0.1:18080/x", nullptr},
      {"http://127.0.0.1:18081/x", true, "http://127.0.0.1:18080/x", "another origin"},
      {"https://other.test/x", true, "https://loc.test/x", "another origin"},
      {"http://loc.test:443/x", true, "https://loc.test/x", "plain http"},
      {"http://loc.test/x", false, "https://loc.test/x", "plain http"},
      {"https://other.test/x", false, "https://loc.test/x", nullptr},
      {"https://loc.test/x", false, "http://loc.test/x", nullptr},
      {"ftp://loc.test/x", false, "https://loc.test/x", "unsupported"},
  };
  for (const auto& c : cases) {
    const auto allowed =
        c.from ? HttpClient::checkDestination(c.url, c.credentials, std::string_view(c.from))
               : HttpClient::checkDestination(c.url, c.credentials);
    const std::string what = std::string(c.url) + (c.credentials ? " with" : " without") +
                             " credentials from " + (c.from ? c.from : "nowhere");
    if (!c.refusal) {
      EXPECT_TRUE(allowed) << what << ": " << allowed.error();
    } else {
      ASSERT_FALSE(allowed) << what;
      EXPECT_NE(allowed.error().find(c.refusal), std::string::npos)
          << what << ": " << allowed.error();
    }
  }
}
