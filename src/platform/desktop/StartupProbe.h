// StartupProbe — where the time to the first frame goes, each phase counted as the platform's (display,
// GL context, audio device, the driver presenting) or our own; the window prints it with LL_STATS=1.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace ll {

class StartupProbe {
 public:
  enum class Share { Platform, Ours };

  // The time since the previous mark (or since the probe was made) was spent on `phase`.
  void mark(const char* phase, Share share);
  double seconds(Share share) const;
  // "platform 251 ms (window 239, audio 12), ours 14 ms (renderer 3, scene 9, frame 2)"
  std::string report() const;

 private:
  struct Phase {
    const char* name;
    Share share;
    double seconds;
  };
  std::string part(Share share) const;

  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::vector<Phase> phases_;
};

}  // namespace ll
