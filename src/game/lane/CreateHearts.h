// CreateHearts — puts hearts into the lanes now and then.
#pragma once
#include <optional>

#include "game/lane/Spawner.h"
#include "host/Registry.h"

namespace ll {

class CreateHearts : public Spawner {
 public:
  Object heart;

  CreateHearts() : Spawner(20, 50, {34.87f, {0, 0, 0}, true, false}) {}

  void onStart() override {
    startRoutine([this] { return HeartSpawn(); });
  }

  static void bind(Binder<CreateHearts>& b);

 protected:
  Object pickTemplate() override;

 private:
  std::optional<float> HeartSpawn() { return spawnStep(); }
};

}  // namespace ll
