// StartGame — the life of the scene: the menu at load, the start of a game, leaving, the sign-in once.
#include "game/flow/StartGame.h"

#include <optional>
#include <string>

#include "game/SaveKeys.h"
#include "game/ads/RewardedAdsManager.h"
#include "game/services/GoogleServices.h"
#include "host/Prefs.h"

namespace ll {

namespace {

// Runs the scene from load to reload: onStart sets up the menu, the start ops switch to play, and
// OnGameStop begins the fade that ends in OnFadeComplete loading the scene again. The character
// and weapon come from stored names, which are turned into indexes into tables of pointers to the
// scene objects. Two process values outlive the reload: one keeps the sign-in to a single request,
// the other makes the next onStart go straight into a game. onStart must run first, since it fills
// the animators the other ops trigger.
constexpr const char* kCharacterNames[] = {"Duck", "Cat", "Mole", "Penguin", "Sheep"};
constexpr const char* kWeaponNames[] = {"Axe", "Slicer", "Hammer"};
// Column of the hammer, which must match its place in kWeaponNames and in the rows of loadout().
constexpr size_t kHammer = 2;

// Exact, case-sensitive search that returns the first match: "Mole" among the characters gives 2,
// while "mole" gives nothing. N comes from the array, so a longer list needs no change here.
template <size_t N>
std::optional<size_t> indexOf(const char* const (&names)[N], const std::string& value) {
  for (size_t i = 0; i < N; ++i)
    if (value == names[i]) return i;
  return std::nullopt;
}

}  // namespace

// ---- the scene's start: the menu under the clearing black panel

void StartGame::onStart() {
  signInOnce();
  if (musicOn()) find("MenuSong").audio().play();
  CoinsForAds = find("50CoinsForAds");
  CoinsForAds.setActive(true);
  BonusCanvas.setActive(false);
  // Fetched before the FadeOut trigger below, and kept for OnGameStop to use.
  Fade = FadeAnim.animator();
  BlackCanvas.setActive(true);
  // Pausing and the help card set the time scale to 0, so each scene start puts it back to 1.
  rt().setTimeScale(1);
  Fade.setTrigger("FadeOut");
  MainCamera = find("Main Camera");
  CameraAnim = MainCamera.animator();
  for (Object* hidden : {&PlayerCntrlCanvas, &CreateObjects, &UICanvas, &PauseCanvas, &LostCanvas, &Shop})
    hidden->setActive(false);
  MainMenuCanvas.setActive(true);
  for (Object* hidden : {&x2BonusImage, &x2BonusTimer, &SettingsCanvas}) hidden->setActive(false);
  // After every behaviour of the scene has started, as a press of the play control would come.
  if (rt().processValue(kPlayAgain) != 0) invoke("OnPlayAgainLoaded", 0);
  // Cleared only after the check above, so one replay request starts one game and a later load
  // stays at the menu.
  rt().setProcessValue(kPlayAgain, 0);
}

void StartGame::signInOnce() {
  if (rt().processValue(kAuth) != 0) return;
  // Set before the lookup, so the request is not repeated on a later load even if the camera
  // carries no GoogleServices.
  rt().setProcessValue(kAuth, 1);
  if (auto* services = find("Main Camera").behaviour<GoogleServices>()) services->InitializeGPS();
}

// Takes the black panel away once the opening fade is over; OnGameStop shows it again.
void StartGame::OnFadeOutComplete() {
  BlackCanvas.setActive(false);
}

// ---- a game starts

void StartGame::OnGameStart() {
  // The last game's figures stay until now: the weapon on show in the menu has already started.
  prefs().setInt(keys::kCurScore, 0);
  // Only the current game's money is reset; the balance under kMoney, which ShortOfCoins compares
  // with prices, is untouched.
  prefs().setInt(keys::kCurMoney, 0);
  find("MenuSong").audio().stop();
  if (musicOn()) find("GameSong").audio().play();
  // Showing the spawner object for the first time starts the spawners and the speed ramp.
  for (Object* shown : {&BonusCanvas, &PlayerCntrlCanvas, &CreateObjects, &UICanvas}) shown->setActive(true);
  for (Object* hidden : {&MainMenuCanvas, &PauseCanvas, &LostCanvas}) hidden->setActive(false);
  CameraAnim.setTrigger("StartGame");
}

// Shows the chosen character and hides the other four: "Mole" is index 2, so only all[2] becomes
// active. An unknown name returns early and leaves all five as they were.
void StartGame::OnCharacterStartGame() {
  const std::optional<size_t> chosen = chosenCharacter();
  if (!chosen) return;
  std::array<Object*, kCharacterCount> all = characters();
  for (size_t c = 0; c < kCharacterCount; ++c) all[c]->setActive(c == *chosen);
}

// Needs both choices to be known, otherwise no weapon changes. For Cat with Slicer, only
// table[1][1] of the ten axes and slicers is shown. For Hammer, w never reaches 2, so all ten are
// hidden and the line after the loop shows that character's hammer.
void StartGame::OnWeaponStartGame() {
  const std::optional<size_t> character = chosenCharacter();
  if (!character) return;
  const std::optional<size_t> weapon = chosenWeapon();
  if (!weapon) return;
  auto table = loadout();
  // Axes and slicers are set in one fixed order; the hammers are left as they are except the chosen one.
  for (size_t c = 0; c < kCharacterCount; ++c)
    for (size_t w = 0; w < kHammer; ++w) table[c][w]->setActive(c == *character && w == *weapon);
  if (*weapon == kHammer) table[*character][kHammer]->setActive(true);
}

// ---- leaving, menu buttons

void StartGame::OnGameStop() {
  // OnFadeOutComplete switched the panel off, so it has to be active again before the fade is
  // triggered.
  BlackCanvas.setActive(true);
  Fade.setTrigger("FadeIn");
  // The game-over screen froze play; the fade must run.
  rt().setTimeScale(1);
}

// The flag is stored first and survives the scene load; the new scene's onStart reads it and
// schedules OnPlayAgainLoaded.
void StartGame::OnPlayAgain() {
  rt().setProcessValue(kPlayAgain, 1);
  OnGameStop();
}

void StartGame::OnPlayAgainLoaded() {
  OnGameStart();
  OnCharacterStartGame();
  OnWeaponStartGame();
}

// The reload waits for this op rather than happening in OnGameStop, which leaves the fade time to
// play.
void StartGame::OnFadeComplete() {
  rt().loadScene("Game");
}

// Does nothing when the camera has no RewardedAdsManager.
void StartGame::OnCoinsForAds() {
  if (auto* ads = find("Main Camera").behaviour<RewardedAdsManager>()) ads->UserChoseToWatchAd();
}

void StartGame::OnSettingsButtonClick() {
  SettingsCanvas.setActive(true);
}

// ---- the stored choices

bool StartGame::musicOn() const {
  // Only the stored kOff value silences music; any other value counts as on.
  return prefs().getString(keys::kMusic) != keys::kOff;
}

std::optional<size_t> StartGame::chosenCharacter() const {
  return indexOf(kCharacterNames, prefs().getString(keys::kChooseCharacter));
}

std::optional<size_t> StartGame::chosenWeapon() const {
  return indexOf(kWeaponNames, prefs().getString(keys::kChooseWeapon));
}

// Same order as kCharacterNames, because the index found there selects the entry here. The
// pointers refer to this object's own members.
std::array<Object*, StartGame::kCharacterCount> StartGame::characters() {
  return {&Duck, &Cat, &Mole, &Penguin, &Sheep};
}

// Rows follow kCharacterNames and columns kWeaponNames, so [3][1] is PenguinSlicer. A new
// character or weapon needs its name, its count and its entry here changed together.
std::array<std::array<Object*, StartGame::kWeaponCount>, StartGame::kCharacterCount> StartGame::loadout() {
  return {{{&DuckAxe, &DuckSlicer, &DuckHammer},
           {&CatAxe, &CatSlicer, &CatHammer},
           {&MoleAxe, &MoleSlicer, &MoleHammer},
           {&PenguinAxe, &PenguinSlicer, &PenguinHammer},
           {&SheepAxe, &SheepSlicer, &SheepHammer}}};
}

// ---- bindings

void StartGame::bind(Binder<StartGame>& b) {
  b.field("PlayerCntrlCanvas", &StartGame::PlayerCntrlCanvas);
  b.field("CreateObjects", &StartGame::CreateObjects);
  b.field("UICanvas", &StartGame::UICanvas);
  b.field("PauseCanvas", &StartGame::PauseCanvas);
  b.field("LostCanvas", &StartGame::LostCanvas);
  b.field("MainMenuCanvas", &StartGame::MainMenuCanvas);
  // Members bound with state rather than field are the ones onStart fills in: this one,
  // CameraAnim, Fade and CoinsForAds.
  b.state("MainCamera", &StartGame::MainCamera);
  b.field("BlackCanvas", &StartGame::BlackCanvas);
  b.field("FadeAnim", &StartGame::FadeAnim);
  b.field("Shop", &StartGame::Shop);
  b.field("Duck", &StartGame::Duck);
  b.field("Cat", &StartGame::Cat);
  b.field("Mole", &StartGame::Mole);
  b.field("Penguin", &StartGame::Penguin);
  b.field("Sheep", &StartGame::Sheep);
  b.field("DuckAxe", &StartGame::DuckAxe);
  b.field("CatAxe", &StartGame::CatAxe);
  b.field("MoleAxe", &StartGame::MoleAxe);
  b.field("PenguinAxe", &StartGame::PenguinAxe);
  b.field("SheepAxe", &StartGame::SheepAxe);
  b.field("DuckSlicer", &StartGame::DuckSlicer);
  b.field("CatSlicer", &StartGame::CatSlicer);
  b.field("MoleSlicer", &StartGame::MoleSlicer);
  b.field("PenguinSlicer", &StartGame::PenguinSlicer);
  b.field("SheepSlicer", &StartGame::SheepSlicer);
  b.field("DuckHammer", &StartGame::DuckHammer);
  b.field("CatHammer", &StartGame::CatHammer);
  b.field("MoleHammer", &StartGame::MoleHammer);
  b.field("PenguinHammer", &StartGame::PenguinHammer);
  b.field("SheepHammer", &StartGame::SheepHammer);
  b.state("CameraAnim", &StartGame::CameraAnim);
  b.state("Fade", &StartGame::Fade);
  b.field("x2BonusImage", &StartGame::x2BonusImage);
  b.field("x2BonusTimer", &StartGame::x2BonusTimer);
  b.field("BonusCanvas", &StartGame::BonusCanvas);
  b.state("CoinsForAds", &StartGame::CoinsForAds);
  b.field("SettingsCanvas", &StartGame::SettingsCanvas);
  b.op("OnGameStart", &StartGame::OnGameStart);
  b.op("OnCharacterStartGame", &StartGame::OnCharacterStartGame);
  b.op("OnWeaponStartGame", &StartGame::OnWeaponStartGame);
  b.op("OnGameStop", &StartGame::OnGameStop);
  b.op("OnPlayAgain", &StartGame::OnPlayAgain);
  // This name has to stay equal to the string onStart passes to invoke.
  b.op("OnPlayAgainLoaded", &StartGame::OnPlayAgainLoaded);
  b.op("OnFadeComplete", &StartGame::OnFadeComplete);
  b.op("OnFadeOutComplete", &StartGame::OnFadeOutComplete);
  b.op("OnCoinsForAds", &StartGame::OnCoinsForAds);
  b.op("OnSettingsButtonClick", &StartGame::OnSettingsButtonClick);
}

}  // namespace ll
