// ScreenCues — the screen's own short sounds.
#include "platform/view/ScreenCues.h"

namespace ll {

// Turns a frame's events and toast into sound names in one reused list, which the next call
// overwrites. Toasts are compared by pointer, not text.
const std::vector<const char*>& ScreenCues::frame(const std::vector<PresentationEvent>& events,
                                                  const char* toast, bool soundOn) {
  using Kind = PresentationEvent::Kind;
  cues_.clear();
  const bool unlocked = toast && toast != lastToast_;
  // Kept even while muted, so switching sound on doesn't announce a standing toast.
  lastToast_ = toast;
  if (!soundOn) return cues_;
  for (const PresentationEvent& e : events) {
    if (e.kind == Kind::BonusBought || e.kind == Kind::ItemBought) cues_.push_back("purchase");
    if (e.kind == Kind::RewardPaid) cues_.push_back("reward");
  }
  if (unlocked) cues_.push_back("unlock");
  return cues_;
}

}  // namespace ll
