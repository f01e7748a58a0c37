// CreateCoins — puts coins into the lanes, drawn from the first two coin templates.
#pragma once
#include <optional>
#include <vector>

#include "game/lane/Spawner.h"
#include "host/Registry.h"

namespace ll {

class CreateCoins : public Spawner {
 public:
  std::vector<Object> coins;  // the first two entries are the ones drawn

  CreateCoins() : Spawner(5, 10, {36, {0, 0, 0}, true, false}) {}

  void onStart() override {
    startRoutine([this] { return CoinSpawn(); });
  }

  static void bind(Binder<CreateCoins>& b);

 protected:
  Object pickTemplate() override;

 private:
  std::optional<float> CoinSpawn() { return spawnStep(); }
};

}  // namespace ll
