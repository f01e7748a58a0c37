// SceneCommands — the console commands that drive and read the game: time, input, objects, fields,
// the store, the log, sounds, animators, restart and quit.
#pragma once
#include <span>

#include "app/Command.h"

namespace ll {

std::span<const Command> sceneCommands();

}  // namespace ll
