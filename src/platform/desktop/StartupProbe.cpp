// StartupProbe — where the time to the first frame goes, the platform's share and ours.
#include "platform/desktop/StartupProbe.h"

#include <cmath>

namespace ll {

// Charges the time since the last mark to a named phase, then adds up and prints the phases by
// share. Call it right after the phase ends, or other work is counted in. The name's pointer is
// kept, so its text must outlive the probe.
void StartupProbe::mark(const char* phase, Share share) {
  const auto now = std::chrono::steady_clock::now();
  phases_.push_back({phase, share, std::chrono::duration<double>(now - last_).count()});
  last_ = now;
}

double StartupProbe::seconds(Share share) const {
  double total = 0;
  for (const Phase& p : phases_)
    if (p.share == share) total += p.seconds;
  return total;
}

std::string StartupProbe::part(Share share) const {
  // Total and phases round separately: two phases of 1.4 ms print as 1 each, with a total of 3.
  auto ms = [](double s) { return std::to_string(std::lround(s * 1000)); };
  std::string out = ms(seconds(share)) + " ms (";
  const char* separator = "";
  for (const Phase& p : phases_) {
    if (p.share != share) continue;
    out += separator + std::string(p.name) + " " + ms(p.seconds);
    separator = ", ";
  }
  return out + ")";
}

std::string StartupProbe::report() const {
  return "platform " + part(Share::Platform) + ", ours " + part(Share::Ours);
}

}  // namespace ll
