// DefaultScene — where the game's own scene file is when no --scene names one.
#pragma once
#include <string>

namespace ll {

// data/scenes/Game.json beside the binary or in one of its parent folders, else in the working
// directory; "" when there is none.
std::string defaultScenePath();

}  // namespace ll
