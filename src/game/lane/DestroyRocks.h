// DestroyRocks — on rocks: a rock struck or reached costs a life and breaks; at the wall it just goes.
#pragma once
#include <cstdint>

#include "game/lane/Breakable.h"
#include "host/Registry.h"

namespace ll {

class DestroyRocks : public Breakable {
 public:
  Object Hearts;  // "UICanvas", found at the first contact
  Object rock1parts, rock2parts, rock3parts;

  void onContact(Object other) override;

  static void bind(Binder<DestroyRocks>& b);

 protected:
  std::optional<Pieces> piecesFor(const std::string& ownTag) const override;

 private:
  Vec3 pos;       // where the rock stood at its latest break
  int32_t i = 0;  // 1 once the first contact has looked up "UICanvas"
};

}  // namespace ll
