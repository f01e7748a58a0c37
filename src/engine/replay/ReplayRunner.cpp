// ReplayRunner — plays a recorded game again on a fresh engine and compares its result.
#include "engine/replay/ReplayRunner.h"

#include "engine/replay/MemoryPrefs.h"
#include "engine/replay/ReplayClients.h"

namespace ll {

ReplayOutcome runReplay(const Replay& replay, const ReplayRunDesc& desc) {
  ReplayPlaybackDesc playing;
  playing.log = desc.log;
  ReplayPlayback playback(replay, playing);
  if (!playback.open(desc.scenePath, desc.scene).empty()) return playback.outcome();
  bool watching = !desc.watch || desc.watch(playback.engine());
  while (watching && playback.step()) watching = !desc.watch || desc.watch(playback.engine());
  playback.stop();
  return playback.outcome();
}

std::shared_ptr<const Engine::BuiltScene> buildReplayScene(const std::string& path, std::string& error) {
  MemoryPrefs prefs;
  ReplayAdClient ads({});
  ReplayServices services;
  EngineDesc desc;
  desc.prefs = &prefs;
  desc.ads = &ads;
  desc.services = &services;
  Engine engine(desc);
  const SceneLoadResult loaded = engine.loadFile(path);
  if (!loaded.ok) {
    error = "the scene " + path + " could not be loaded: " + loaded.message();
    return nullptr;
  }
  return engine.builtScene();
}

}  // namespace ll
