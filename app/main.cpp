// The process entry: reads the command line and starts the window host or the headless host.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/gfx/Font.h"
#include "platform/host/HostOptions.h"
#include "platform/host/Hosts.h"
#include "platform/host/ToolkitShowcase.h"

int main(int argc, char** argv) {
  namespace host = platform::host;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = host::parseHostOptions(args);
  if (auto* error = std::get_if<host::HostOptionsError>(&parsed)) {
    std::fprintf(stderr, "sentrova: %s\n%s", error->message.c_str(), host::hostUsage());
    return 2;
  }
  const auto& options = std::get<host::HostOptions>(parsed);
  if (options.help) {
    std::printf("%s", host::hostUsage());
    return 0;
  }
  if (options.dataDir) platform::foundation::Paths::setDataDir(*options.dataDir);
  platform::gfx::registerResourceFonts();
  // Until the application provides its own root, the hosts show the toolkit's showcase.
  host::RootFactory makeRoot = host::makeToolkitShowcase;
  return options.headless ? host::runHeadlessHost(options, makeRoot, std::cout)
                          : host::runWindowHost(options, makeRoot);
}
