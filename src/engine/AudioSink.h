// AudioSink — where audio sources' plays and stops go: recorded headless, heard on a desktop.
#pragma once
#include <string>

#include "engine/scene/SceneData.h"
#include "host/Ids.h"

namespace ll {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void play(ObjectId source, const std::string& objectName, const AudioData& audio) = 0;
  virtual void stop(ObjectId source, const std::string& objectName) = 0;
  virtual void sceneUnloaded() {}  // every source is gone
};

}  // namespace ll
