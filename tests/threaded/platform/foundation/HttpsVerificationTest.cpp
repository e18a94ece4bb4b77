// TLS verification is on: a server whose certificate no authority signed is refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>

#include "platform/foundation/HttpClient.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace platform::foundation {
namespace {

TEST(HttpClientTls, ASelfSignedCertificateIsRefused) {
  TempDir dir;
  const auto cert = dir.path() / "cert.pem";
  const auto key = dir.path() / "key.pem";
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-keyout '" +
      key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a test certificate";

  LoopbackServer server(cert, key);
  server.routes().Get("/x", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  server.start();

  HttpClient client;
  HttpRequest request;
  request.url = server.url("/x");
  request.timeoutSeconds = 5;
  // No authority signed the certificate, so the request fails; only a non-empty error is checked,
  // not its wording.
  const auto response = client.perform(request);
  ASSERT_FALSE(response);
  EXPECT_FALSE(response.error().empty());
}

}  // namespace
}  // namespace platform::foundation
