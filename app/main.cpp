#include <cstdio>

int main() {
  std::printf("Sentrova: the application is being built.\n");
  return 0;
}
