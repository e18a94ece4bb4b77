/*
 * Parses the host's command line into HostOptions in one pass, then checks how the options
 * combine. --help skips the combination checks. --headless and --script must come together. The
 * device defaults to simulated when headless and to the system's otherwise. The first problem
 * returns an error, which applicationMain prints with the usage.
 */
#include "platform/host/HostOptions.h"

#include <charconv>
#include <cmath>

#include "platform/foundation/QuotedText.h"

namespace platform::host {

const char* hostUsage() {
  return "usage: sentrova [--profile phone|classic|tablet] [--scale N] [--data-dir DIR]\n"
         "                [--device sim|linux]\n"
         "       sentrova --headless --script FILE [--profile phone|classic|tablet] [--scale N]\n"
         "                [--data-dir DIR] [--screenshots DIR] [--device sim|linux]\n";
}

foundation::Result<HostOptions> parseHostOptions(const std::vector<std::string>& args) {
  HostOptions o;
  std::optional<DeviceKind> device;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i past it; an option at the end has no value.
    // A value is taken as given even when it looks like an option: "--script --scale" sets the
    // script to "--scale".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--script" || a == "--profile" || a == "--scale" || a == "--data-dir" ||
               a == "--screenshots" || a == "--device") {
      auto v = value();
      // An empty value is refused as if missing.
      if (!v || v->empty()) return foundation::Error{a + " needs a value"};
      if (a == "--script") {
        o.script = *v;
      } else if (a == "--profile") {
        auto p = ui::DeviceProfile::named(*v);
        if (!p)
          return foundation::Error{"unknown profile " + foundation::quoteInput(*v) +
                                   " (phone, classic, tablet)"};
        o.profile = *p;
      } else if (a == "--scale") {
        double s = 0;
        auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), s);
        // The whole text must be a finite number above 0 and at most 8: "2" and "1.5" pass; "0",
        // "9" and "2x" fail.
        if (ec != std::errc() || end != v->data() + v->size() || !std::isfinite(s) || s <= 0 ||
            s > 8)
          return foundation::Error{"--scale takes a number above 0 and at most 8, not " +
                                   foundation::quoteInput(*v)};
        o.scale = s;
      } else if (a == "--data-dir") {
        o.dataDir = *v;
      } else if (a == "--screenshots") {
        o.screenshots = *v;
      } else if (*v == "sim") {
        device = DeviceKind::simulated;
      } else if (*v == "linux") {
        device = DeviceKind::system;
      } else {
        return foundation::Error{"unknown device " + foundation::quoteInput(*v) + " (sim, linux)"};
      }
    } else {
      return foundation::Error{"unknown option " + foundation::quoteInput(a)};
    }
  }
  // Returns before the combination checks, so "--headless --help" prints usage without a script;
  // an unknown option anywhere still fails first.
  if (o.help) return o;
  if (o.headless && o.script.empty()) return foundation::Error{"--headless needs --script FILE"};
  if (!o.headless && !o.script.empty()) return foundation::Error{"--script goes with --headless"};
  // A repeated option keeps its last value, the device included.
  o.device = device.value_or(o.headless ? DeviceKind::simulated : DeviceKind::system);
  return o;
}

}  // namespace platform::host
