// ObjectPath — the object a console PATH names: "a/b/c" from the scene root, a bare name, and
// reference fields followed from there ("StartStopGame#StartGame.CreateObjects#IncrSpeed.Rocks[0]").
#pragma once
#include <string>

#include "engine/Engine.h"

namespace ll {

class ObjectPath {
 public:
  explicit ObjectPath(const Engine& engine) : engine_(engine) {}

  // The one object the path names, or a ConsoleError saying why there is none (or which ones it could be).
  ObjectId resolve(const std::string& path) const;

 private:
  ObjectId start(const std::string& text) const;
  ObjectId follow(ObjectId from, const std::string& step) const;

  const Engine& engine_;
};

}  // namespace ll
