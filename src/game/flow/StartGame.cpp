// StartGame — the life of the scene: the menu at load, the start of a game, leaving, the sign-in once.
#include "game/flow/StartGame.h"

namespace ll {

int StartGame::Auth = 0;

void StartGame::onStart() {}
void StartGame::OnGameStart() {}
void StartGame::OnCharacterStartGame() {}
void StartGame::OnWeaponStartGame() {}
void StartGame::OnGameStop() {}
void StartGame::OnFadeComplete() {}
void StartGame::OnFadeOutComplete() {}
void StartGame::OnCoinsForAds() {}
void StartGame::OnSettingsButtonClick() {}

void StartGame::bind(Binder<StartGame>& b) {
  b.field("x2BonusImage", &StartGame::x2BonusImage);
  b.field("x2BonusTimer", &StartGame::x2BonusTimer);
}

}  // namespace ll
