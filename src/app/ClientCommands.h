// ClientCommands — the console commands that read and steer the stand-in ad network and
// game-services client, so scripts decide every outcome.
#pragma once
#include <span>

#include "app/Command.h"

namespace ll {

std::span<const Command> clientCommands();

}  // namespace ll
