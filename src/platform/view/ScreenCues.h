// ScreenCues — the screen's own short sounds: a bonus or a shop item bought, coins a video paid, an
// achievement unlocked. The game plays none of them (it does not know the screen exists); the sound
// switch silences them as it does the game's sounds.
#pragma once
#include <vector>

#include "platform/view/PresentationFeed.h"

namespace ll {

class ScreenCues {
 public:
  // The sounds (by the assets' names) this frame calls for: its events, and a toast that has just come up.
  const std::vector<const char*>& frame(const std::vector<PresentationEvent>& events, const char* toast,
                                        bool soundOn);

 private:
  const char* lastToast_ = nullptr;
  std::vector<const char*> cues_;
};

}  // namespace ll
