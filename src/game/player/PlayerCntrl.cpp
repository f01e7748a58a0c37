// PlayerCntrl — the three lane buttons: each puts the shown character into its lane and strikes.
#include "game/player/PlayerCntrl.h"

#include "game/Lanes.h"

namespace ll {

namespace {

constexpr float kMoleY = 38.01f;  // the Mole stands taller than the other four
constexpr float kCharacterY = 31.13969f;

// Where a lane puts the character, and whether a character at x stands in another lane. The bounds
// lie between the lanes, so pressing the current lane's button only strikes.
struct LanePlace {
  float x;
  bool (*outside)(float x);
};

constexpr LanePlace kLanes[] = {
    {lanes::kCharacterX[0], [](float x) { return x > -10; }},
    {lanes::kCharacterX[1], [](float x) { return x < -10 || x > 1; }},
    {lanes::kCharacterX[2], [](float x) { return x < 2; }},
};

}  // namespace

void PlayerCntrl::cntrl1() {
  moveAndStrike(Lane::Left);
}

void PlayerCntrl::cntrl2() {
  moveAndStrike(Lane::Middle);
}

void PlayerCntrl::cntrl3() {
  moveAndStrike(Lane::Right);
}

void PlayerCntrl::moveAndStrike(Lane lane) {
  // One instance per character may hang on each button; only the shown character answers.
  if (!character.activeSelf()) return;
  // The strike sound ignores the sound switch.
  find("PunchAudio").audio().play();
  const LanePlace& place = kLanes[static_cast<int>(lane)];
  if (place.outside(character.position().x)) {
    const float y = character.name() == "Mole" ? kMoleY : kCharacterY;
    character.setPosition({place.x, y, lanes::kCharacterZ});
  }
  animCntrl.setTrigger("Punch");
}

void PlayerCntrl::bind(Binder<PlayerCntrl>& b) {
  b.field("character", &PlayerCntrl::character);
  b.field("animCntrl", &PlayerCntrl::animCntrl);
  b.op("cntrl1", &PlayerCntrl::cntrl1);
  b.op("cntrl2", &PlayerCntrl::cntrl2);
  b.op("cntrl3", &PlayerCntrl::cntrl3);
}

}  // namespace ll
