// DestroyWoods — on logs: struck logs break for free; a log that gets past the weapon costs a life.
#pragma once
#include "game/lane/Breakable.h"
#include "host/Registry.h"

namespace ll {

class DestroyWoods : public Breakable {
 public:
  Object Hearts;  // "UICanvas", found at creation
  Object wood1parts, wood2parts, wood3parts;

  void onCreate() override;
  void onContact(Object other) override;

  static void bind(Binder<DestroyWoods>& b);

 protected:
  std::optional<Pieces> piecesFor(const std::string& ownTag) const override;

 private:
  Vec3 pos;  // where the log stood at its latest break
};

}  // namespace ll
