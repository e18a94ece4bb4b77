#pragma once
// The back action of the title bars. Title bars keep their navigator weakly
// (`foundation::WeakRef<Navigatable>`); `BaseRouter` is the one that answers.

namespace sentrova {

class Navigatable {
 public:
  virtual ~Navigatable() = default;
  virtual void back() = 0;
};

}  // namespace sentrova
