// GameBehaviours — registers every behaviour kind of the game.
#pragma once

namespace ll {

void registerGameBehaviours();
// The game's process-wide state (the sign-in flag), as a process starts with it: for hosts and tests
// that play several processes in one.
void resetGameProcessState();

}  // namespace ll
