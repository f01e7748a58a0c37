// OpenAlAudio — the scene's audio sources heard through OpenAL: every sound synthesised from its recipe,
// one OpenAL source per scene object. Without an audio device it stays silent and says so once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioSink.h"

namespace ll {

class OpenAlAudio final : public AudioSink {
 public:
  using Log = std::function<void(const std::string&)>;
  explicit OpenAlAudio(Log log);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  // Where the recipes are read from (the engine's assets, which outlive this sink's use).
  void setAssets(const SceneAssets* assets) { assets_ = assets; }
  // Synthesises every sound of the assets not synthesised yet, so plays never wait.
  void prepare();
  // The same for one sound, by name: a host can spread the work over frames.
  void prepare(const std::string& sound) { bufferFor(sound); }

  // The music's share of its volume while the game is frozen (pause, help card, game over).
  static constexpr float kFrozenMusic = 0.3f;
  // The music (the looping sources) at this share of its volume: lower behind a frozen game.
  void setMusicLevel(float level);
  // While the window or page is put away nothing is heard; what was playing carries on when it is back.
  void setSuspended(bool suspended);

  // A short sound of the screen's own (a purchase, a reward, an unlock), by the assets' sound name.
  void cue(const std::string& sound);

  void play(ObjectId source, const std::string& objectName, const AudioData& audio) override;
  void stop(ObjectId source, const std::string& objectName) override;
  void sceneUnloaded() override;

 private:
  struct Sound {
    SoundRecipe recipe;  // what the buffer was made from, to notice a changed scene
    unsigned buffer = 0;
  };
  unsigned bufferFor(const std::string& name);
  unsigned sourceFor(ObjectId id);

  Log log_;
  const SceneAssets* assets_ = nullptr;
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::unordered_map<std::string, Sound> sounds_;
  std::unordered_map<uint64_t, unsigned> sources_;  // by object index and generation
  std::vector<unsigned> idle_;                      // sources of objects gone with their scene
  std::unordered_map<unsigned, float> loops_;       // looping sources and their own volumes
  std::vector<unsigned> paused_;                    // what was playing when the window was put away
  unsigned cueSource_ = 0;                          // the screen's cues: one at a time
  float musicLevel_ = 1;
  bool suspended_ = false;
};

}  // namespace ll
