// GameBehaviours — registers every behaviour kind of the game.
#pragma once

namespace ll {

void registerGameBehaviours();

}  // namespace ll
