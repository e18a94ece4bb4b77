#pragma once
// Which audio devices the process uses: the machine's (SDL2) or the simulated ones. Chosen at
// start, before the first audio object is made; by default the simulated runtime uses the
// simulated devices and the real runtime the machine's.

namespace platform::media {

class AudioBackend {
 public:
  enum class Kind { machine, simulated };
  static void use(Kind kind);
  static Kind kind();
};

}  // namespace platform::media
