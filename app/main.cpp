#include <cstdio>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  if (!platform::foundation::Paths::takeDataDirArgument(args, &error)) {
    std::fprintf(stderr, "sentrova: %s\n", error.c_str());
    return 2;
  }
  std::printf("Sentrova: the application is being built.\n");
  return 0;
}
