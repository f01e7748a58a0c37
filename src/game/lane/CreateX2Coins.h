// CreateX2Coins — puts the rare x2 coin into the lanes.
#pragma once
#include <optional>

#include "game/lane/Spawner.h"
#include "host/Registry.h"

namespace ll {

class CreateX2Coins : public Spawner {
 public:
  Object coin;

  CreateX2Coins() : Spawner(30, 60, {36, {0, 0, 0}, true, false}) {}

  void onStart() override {
    startRoutine([this] { return CoinSpawn(); });
  }

  static void bind(Binder<CreateX2Coins>& b);

 protected:
  Object pickTemplate() override;

 private:
  std::optional<float> CoinSpawn() { return spawnStep(); }
};

}  // namespace ll
