// NamedObject — an object the view watches by its name (the camera, a counter, the hearts), found as
// World::findActive finds it but without looking the name up each frame: the objects that bear the name
// are listed as they are made, and a look-up takes the first of them active in the hierarchy.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/World.h"

namespace ll {

class NamedObject {
 public:
  NamedObject() = default;
  explicit NamedObject(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // The live, active object of that name first in creation order (templates never); none for no name.
  ObjectId find(const World& world);
  // The same, hidden objects included.
  ObjectId findAny(const World& world);

 private:
  void catchUp(const World& world);

  std::string name_;
  const World* world_ = nullptr;
  uint32_t firstGeneration_ = 0;
  uint64_t version_ = 0, knownOrder_ = 0;
  bool listed_ = false;
  std::vector<ObjectId> bearers_;  // in creation order
};

}  // namespace ll
