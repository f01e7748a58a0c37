// IncrSpeed — the speed ramp: every 15 s of play the lane objects get faster and spawns come sooner.
#include "game/flow/IncrSpeed.h"

#include "game/flow/ConvAnim.h"
#include "game/lane/CreateCoins.h"
#include "game/lane/CreateRocks.h"
#include "game/lane/CreateWoods.h"
#include "game/lane/MoveCoins.h"
#include "game/lane/MoveHeart.h"
#include "game/lane/MoveRocks.h"
#include "game/lane/MoveWoods.h"

namespace ll {

namespace {

constexpr float kFirstSpeed = 11.7f;  // never seen in play: the first step runs at once
constexpr float kSpeedStep = 2;
constexpr float kBeltStep = 0.15f;
constexpr float kBeltCap = 3.0f;  // once the first belt passes it, the ramp is over
constexpr float kStepSeconds = 15;

// Shortens both bounds, keeping the spread, while `min` is at or above the floor.
void shorten(Spawner* spawner, bool atFloor, float by) {
  if (!spawner || !atFloor) return;
  spawner->min -= by;
  spawner->max -= by;
}

}  // namespace

template <class F>
void IncrSpeed::forEachTemplateSpeed(F&& visit) const {
  for (const Object& rock : Rocks)
    if (auto* mover = rock.behaviour<MoveRocks>()) visit(mover->speed);
  for (const Object& coin : Coins)
    if (auto* mover = coin.behaviour<MoveCoins>()) visit(mover->speed);
  if (auto* mover = Heart.behaviour<MoveHeart>()) visit(mover->speedt);
  if (auto* mover = Wood.behaviour<MoveWoods>()) visit(mover->speed);
}

void IncrSpeed::onStart() {
  forEachTemplateSpeed([](float& speed) { speed = kFirstSpeed; });
  startRoutine([this] { return rampStep(); });
}

std::optional<float> IncrSpeed::rampStep() {
  const ConvAnim* first = Conv1.behaviour<ConvAnim>();
  if (object().activeSelf() && first && first->speed <= kBeltCap) {
    shortenIntervals();
    forEachTemplateSpeed([](float& speed) { speed += kSpeedStep; });
    raiseBelts();
  }
  return kStepSeconds;
}

// Each spawner has its own floor and step; the rocks' floor (0.3) is not their step (0.2).
void IncrSpeed::shortenIntervals() {
  auto* coins = object().behaviour<CreateCoins>();
  shorten(coins, coins && coins->min >= 3.0f, 0.2f);
  auto* woods = object().behaviour<CreateWoods>();
  shorten(woods, woods && static_cast<double>(woods->min) >= 0.3, 0.3f);
  auto* rocks = object().behaviour<CreateRocks>();
  shorten(rocks, rocks && static_cast<double>(rocks->min) >= 0.3, 0.2f);
}

void IncrSpeed::raiseBelts() {
  for (Object* belt : {&Conv1, &Conv2, &Conv3})
    if (ConvAnim* conv = belt->behaviour<ConvAnim>()) {
      conv->speed += kBeltStep;
      conv->OnGameStart();
    }
}

void IncrSpeed::bind(Binder<IncrSpeed>& b) {
  b.field("Rocks", &IncrSpeed::Rocks);
  b.field("Coins", &IncrSpeed::Coins);
  b.field("Heart", &IncrSpeed::Heart);
  b.field("Wood", &IncrSpeed::Wood);
  b.field("Conv1", &IncrSpeed::Conv1);
  b.field("Conv2", &IncrSpeed::Conv2);
  b.field("Conv3", &IncrSpeed::Conv3);
}

}  // namespace ll
