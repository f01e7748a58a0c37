// WebAudio — the page's sound: OpenAL opened only once the first frame is drawn, and the sounds
// synthesised one per frame after that. A browser keeps audio silent until the first touch anyway, so
// none of it may hold up the first picture; loops asked for before it opened are picked up then.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSink.h"
#include "platform/view/OpenAlAudio.h"

namespace ll {

class Engine;

class WebAudio final : public AudioSink {
 public:
  explicit WebAudio(OpenAlAudio::Log log) : log_(std::move(log)) {}

  // Once per frame after the first: opens the audio, then prepares the next sound.
  void update(const Engine& engine);

  // As OpenAlAudio's, remembered until the audio opens.
  void setMusicLevel(float level);
  void setSuspended(bool suspended);
  float musicLevel() const { return musicLevel_; }
  bool suspended() const { return suspended_; }

  void play(ObjectId source, const std::string& objectName, const AudioData& audio) override;
  void stop(ObjectId source, const std::string& objectName) override;
  void sceneUnloaded() override;

 private:
  void open(const Engine& engine);

  OpenAlAudio::Log log_;
  std::unique_ptr<OpenAlAudio> audio_;
  std::vector<std::string> unprepared_;  // the scene's sounds not synthesised yet, the last one next
  float musicLevel_ = 1;
  bool suspended_ = false;
};

}  // namespace ll
