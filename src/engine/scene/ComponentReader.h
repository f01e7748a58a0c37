// ComponentReader — reads the plain data of components and assets from scene-file values, strictly.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/ReferenceResolver.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneJson.h"
#include "engine/scene/SceneValueReader.h"

namespace ll {

class Registry;

// Everything is read at the reader's current place; references to objects are queued in `pending`.
class ComponentReader {
 public:
  ComponentReader(SceneValueReader& reader, SceneAssets& assets, const Registry& registry,
                  std::vector<PendingReference>& pending)
      : reader_(reader), assets_(assets), registry_(registry), pending_(pending) {}

  // ---- assets: components name them, so all of them are read before any object
  void material(const std::string& name, const Json& value);
  void sound(const std::string& name, const Json& value);
  void clip(const std::string& name, const Json& value);  // clips before the controllers that play them
  void controller(const std::string& name, const Json& value);
  void light(const Json& value);

  // ---- components of an object
  void read(const Json& value, BoxCollider& out);
  void read(const Json& value, RigidBodyData& out);
  void read(const Json& value, MeshData& out);
  void read(const Json& value, CameraData& out);
  void read(const Json& value, CanvasData& out);
  void read(const Json& value, UiRect& out);
  void read(const Json& value, ImageData& out);
  void read(const Json& value, TextData& out);
  void read(const Json& value, AudioData& out);
  // The animator of `holder`, which clip events without a target call.
  void read(const Json& value, AnimatorData& out, ObjectId holder);
  // A button's targets are relative to `holder`, whose button `out` is; a missing target is the holder.
  void read(const Json& value, ButtonData& out, ObjectId holder);

 private:
  void placement(const Json& value, const std::string& prefix, UiPlacement& out);
  bool track(const Json& value, const std::string& label, Track& out);
  void transition(const Json& value, const std::string& label, const AnimatorController& controller,
                  const std::unordered_map<std::string, int>& states, Transition& out);
  void checkClips(const AnimatorController& controller, ObjectId holder);
  int stateIndex(const Json& value, const std::string& key, const std::string& prefix,
                 const std::unordered_map<std::string, int>& states, bool allowAny);
  void queue(const std::string& label, ObjectId from, const std::string& ref, const BehaviourKind* behaviour,
             std::function<void(ObjectId)> apply);

  SceneValueReader& reader_;
  SceneAssets& assets_;
  const Registry& registry_;
  std::vector<PendingReference>& pending_;
  std::unordered_map<std::string, int> clips_, controllers_;  // name -> index in assets_
  std::vector<int> ownTargetEvents_;                          // clips whose event has no target
};

}  // namespace ll
