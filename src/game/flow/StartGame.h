// StartGame — the life of the scene: the menu at load, the start of a game, leaving, the sign-in once.
#pragma once
#include <array>
#include <cstddef>
#include <optional>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class StartGame : public Behaviour {
 public:
  // Values that survive scene loads (Runtime::processValue). "Auth": 1 from just before the first
  // sign-in request. "PlayAgain": 1 while a game left through "PLAY AGAIN" waits for the next scene,
  // which starts a game as soon as it loads.
  static constexpr const char* kAuth = "Auth";
  static constexpr const char* kPlayAgain = "PlayAgain";

  Object PlayerCntrlCanvas, CreateObjects, UICanvas, PauseCanvas, LostCanvas, MainMenuCanvas;
  Object MainCamera;  // set at start
  Object BlackCanvas, FadeAnim, Shop;
  Object Duck, Cat, Mole, Penguin, Sheep;
  Object DuckAxe, CatAxe, MoleAxe, PenguinAxe, SheepAxe;
  Object DuckSlicer, CatSlicer, MoleSlicer, PenguinSlicer, SheepSlicer;
  Object DuckHammer, CatHammer, MoleHammer, PenguinHammer, SheepHammer;
  Animator CameraAnim;  // set at start
  Animator Fade;        // set at start
  Object x2BonusImage, x2BonusTimer;
  Object BonusCanvas;
  Object CoinsForAds;  // set at start
  Object SettingsCanvas;

  void onStart() override;

  void OnGameStart();
  void OnCharacterStartGame();
  void OnWeaponStartGame();
  void OnGameStop();
  // The game-over screen's shortcut: the menu, then its play control.
  void OnPlayAgain();
  void OnPlayAgainLoaded();
  void OnFadeComplete();
  void OnFadeOutComplete();
  void OnCoinsForAds();
  void OnSettingsButtonClick();

  static void bind(Binder<StartGame>& b);

 private:
  static constexpr size_t kCharacterCount = 5;
  static constexpr size_t kWeaponCount = 3;

  // The sign-in request belongs to the game-services code; it runs first at every start.
  void signInOnce();
  bool musicOn() const;
  // The stored choice as a row or column of the loadout table, or nothing when it names nothing known.
  std::optional<size_t> chosenCharacter() const;
  std::optional<size_t> chosenWeapon() const;
  std::array<Object*, kCharacterCount> characters();
  // Row per character (Duck, Cat, Mole, Penguin, Sheep), column per weapon (Axe, Slicer, Hammer).
  std::array<std::array<Object*, kWeaponCount>, kCharacterCount> loadout();
};

}  // namespace ll
