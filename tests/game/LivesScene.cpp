// LivesScene — a fixture scene around Lifes: the in-game interface with its hearts and images, the
// lane-button panel, the game-over screen and two characters with GameLost, Duck shown and Cat hidden.
#include "LivesScene.h"

namespace ll::test {

namespace {

// Builds the JSON text of a scene around Lifes and offers helpers that set and count the lives
// once a fixture has loaded it. livesScene() joins the caller's objects and templates to a fixed
// set of canvases, sounds and two characters. Fields refer to other objects by path: "./Heart1" is
// a child of the behaviour's own object, "." is that object itself, and a plain name starts at the
// top level.
std::string character(const std::string& name, bool shown) {
  return R"({"name":")" + name + R"(","tag":"Player","active":)" + (shown ? "true" : "false") +
         R"(,"animator":{"controller":"Character"},"behaviours":[{"type":"GameLost","fields":{
    "UICanvas":"UICanvas","x2CoinsForAds":"LostCanvas/x2CoinsForAds","AnimCntrl":"."}}]})";
}

}  // namespace

// Both arguments are pasted in front of further array entries, so a non-empty one must end with a
// comma, while an empty one adds nothing. The "Unused" template keeps the list valid JSON in
// either case.
std::string livesScene(const std::string& objects, const std::string& templates) {
  return std::string(R"({"scene":"T",)") + kSounds + R"(,
  "clips":{"Still":{"length":1,"loop":true},
    "Die":{"length":1,"event":{"behaviour":"GameLost","op":"OnDeathAnimComplete"}},
    "Flash":{"length":0.5,"event":{"behaviour":"MinusLifeAnimComplete","op":"OnMinusLifeAnimComplete"}}},
  "controllers":{
    "Character":{"entry":"Idle","triggers":["Death"],"states":{"Idle":"Still","Dying":"Die"},
      "transitions":[{"from":"any","to":"Dying","trigger":"Death"}]},
    "Flash":{"entry":"Flash","states":{"Flash":"Flash"}}},
  "objects":[)" +
         objects + audioSource("WoodDestroyAudio") + "," + audioSource("StoneDestroyAudio") + "," +
         audioSource("CoinDestroyAudio") + "," + audioSource("HeartAudio") + R"(,
    {"name":"UICanvas","canvas":{},"behaviours":[{"type":"Lifes","fields":{
      "heart1":"./Heart1","heart2":"./Heart2","heart3":"./Heart3","LostCanvas":"LostCanvas",
      "PlayerCntrlCanvas":"LaneButtons","BonusCanvas":"Bonuses","Characters":["Duck","Cat"],"PlusLifeImage":"./PlusLife",
      "ImmortalityImage":"./Immortal","ImmortalityTimer":"./ImmortalTimer","NoMoneyText":"./NoMoney",
      "MinusLifeImage":"./MinusLife"}}],
     "children":[{"name":"Heart1"},{"name":"Heart2"},{"name":"Heart3"},{"name":"PlusLife"},{"name":"Immortal"},
       {"name":"ImmortalTimer","text":{"text":""}},{"name":"NoMoney"},
       {"name":"MinusLife","animator":{"controller":"Flash"},
        "behaviours":[{"type":"MinusLifeAnimComplete","fields":{"MinusLifeImage":"."}}]}]},
    {"name":"LostCanvas","canvas":{},"children":[{"name":"CoinsLost","text":{"text":""}},
      {"name":"ScoreLost","text":{"text":""}},{"name":"x2CoinsForAds","active":false}]},
    {"name":"LaneButtons","canvas":{}},
    {"name":"Bonuses","canvas":{}},
    )" + character("Duck", true) +
         "," + character("Cat", false) + R"(],
  "templates":[)" +
         templates + R"({"name":"Unused"}]})";
}

// Needs a loaded scene. Lives fill from the first: 2 gives true, true, false. Zero or less clears
// all three, and anything above 3 acts as 3.
void setLives(GameFixture& h, int lives) {
  Lifes& l = h.get<Lifes>("UICanvas");
  l.life1 = lives >= 1;
  l.life2 = lives >= 2;
  l.life3 = lives >= 3;
  // The heart images follow the flags, so the interface agrees with the lives a test starts from.
  l.heart1.setActive(l.life1);
  l.heart2.setActive(l.life2);
  l.heart3.setActive(l.life3);
}

// Counts the flags, not the visible hearts, and does not depend on which of the three are set.
int livesLeft(Lifes& lifes) {
  return int(lifes.life1) + int(lifes.life2) + int(lifes.life3);
}

}  // namespace ll::test
