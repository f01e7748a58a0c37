// LivesScene — a fixture scene around Lifes: the in-game interface with its hearts and images, the
// lane-button panel, the game-over screen and two characters with GameLost, Duck shown and Cat hidden.
#pragma once
#include <string>

#include "GameFixture.h"
#include "game/flow/Lifes.h"

namespace ll::test {

// `objects` and `templates` are further entries of those lists (each ending in a comma when given).
std::string livesScene(const std::string& objects = "", const std::string& templates = "");

// Sets the lives as three, two, one or none, with the hearts shown to match.
void setLives(GameFixture& h, int lives);
int livesLeft(Lifes& lifes);

}  // namespace ll::test
