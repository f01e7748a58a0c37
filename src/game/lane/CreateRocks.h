// CreateRocks — puts rocks into the lanes, a little more often with every rock.
#pragma once
#include <optional>
#include <vector>

#include "game/lane/Spawner.h"
#include "host/Registry.h"

namespace ll {

class CreateRocks : public Spawner {
 public:
  std::vector<Object> rocks;

  CreateRocks() : Spawner(5, 8, {34.87f, {0, 0, 0}, true, true}) {}

  void onStart() override {
    startRoutine([this] { return RockSpawn(); });
  }
  void onContact(Object other) override;

  static void bind(Binder<CreateRocks>& b);

 protected:
  Object pickTemplate() override;
  void ownRamp() override;

 private:
  std::optional<float> RockSpawn() { return spawnStep(); }
};

}  // namespace ll
