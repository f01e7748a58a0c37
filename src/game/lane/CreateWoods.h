// CreateWoods — puts logs into the lanes, the first one at the moment the game starts.
#pragma once
#include <optional>
#include <vector>

#include "game/lane/Spawner.h"
#include "host/Registry.h"

namespace ll {

class CreateWoods : public Spawner {
 public:
  std::vector<Object> woods;  // only the first entry is ever copied

  CreateWoods() : Spawner(2, 4, {34.4f, {0, 90, 0}, false, false}) {}

  void onStart() override {
    startRoutine([this] { return WoodSpawn(); });
  }

  static void bind(Binder<CreateWoods>& b);

 protected:
  Object pickTemplate() override;

 private:
  std::optional<float> WoodSpawn() { return spawnStep(); }
};

}  // namespace ll
