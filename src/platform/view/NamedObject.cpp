// NamedObject — an object the view watches by its name.
#include "platform/view/NamedObject.h"

#include <algorithm>

namespace ll {

ObjectId NamedObject::find(const World& world) {
  if (name_.empty()) return {};
  catchUp(world);
  for (ObjectId id : bearers_) {
    const Node& n = world.node(id);
    if (n.activeInHierarchy && !n.isTemplate) return id;
  }
  return {};
}

ObjectId NamedObject::findAny(const World& world) {
  if (name_.empty()) return {};
  catchUp(world);
  for (ObjectId id : bearers_)
    if (!world.node(id).isTemplate) return id;
  return {};
}

// Objects are named once, when made: the list changes only as objects come and go.
void NamedObject::catchUp(const World& world) {
  // Another world, or another scene in it (its ids go on from new generations): listed from scratch.
  if (&world != world_ || world.firstGeneration() != firstGeneration_ || world.lastOrder() < knownOrder_) {
    world_ = &world;
    firstGeneration_ = world.firstGeneration();
    knownOrder_ = 0;
    bearers_.clear();
    listed_ = false;
  }
  if (listed_ && world.version() == version_) return;
  listed_ = true;
  version_ = world.version();
  std::erase_if(bearers_, [&](ObjectId id) { return !world.alive(id); });
  world.forEachCreatedAfter(knownOrder_, [&](ObjectId id) {
    if (world.node(id).name == name_) bearers_.push_back(id);
  });
  knownOrder_ = world.lastOrder();
}

}  // namespace ll
