// ScreenNarration — what a screen reader is told as the game changes screens: the first listed screen
// that shows, in words from data/narration.json with the named labels' texts filled in.
#pragma once
#include <string>
#include <vector>

#include "engine/World.h"
#include "platform/view/NamedObject.h"

namespace ll {

class ScreenNarration {
 public:
  struct Screen {
    std::string object;  // shown while this object is active
    std::string say;     // "{Name}" stands for the text of the label named Name
  };

  // Reads the list into `out`; empty on success or when there is no such file (nothing is said), else
  // "<file>: <what>".
  static std::string load(const std::string& path, std::vector<Screen>& out);
  // The narration of a scene file: data/narration.json beside its data/scenes folder.
  static std::string besideScene(const std::string& scenePath);

  explicit ScreenNarration(std::vector<Screen> screens);

  // The words for the screen now shown when it is not the one last told (else empty). A frame with no
  // change costs a look at each listed object.
  std::string update(const World& world);

 private:
  std::string words(const World& world, const std::string& say) const;

  std::vector<Screen> screens_;
  std::vector<NamedObject> objects_;  // each screen's object
  size_t told_ = ~size_t{0};
};

}  // namespace ll
