// WebAudio — the page's sound, opened after the first frame.
#include "platform/web/WebAudio.h"

#include "engine/Engine.h"

namespace ll {

// Audio work is spread over the calls of update: the first only opens the device, and each later
// one prepares a single sound, taken from the end of the list. With three sounds, call 1 opens,
// calls 2 to 4 prepare, and call 5 finds the list empty. Until then plays and stops are dropped,
// while level and suspension are kept for opening.
void WebAudio::update(const Engine& engine) {
  if (!audio_) return open(engine);
  if (unprepared_.empty()) return;
  audio_->prepare(unprepared_.back());
  unprepared_.pop_back();
}

void WebAudio::open(const Engine& engine) {
  audio_ = std::make_unique<OpenAlAudio>(log_);
  audio_->setAssets(&engine.assets());
  // The setters below only store their value while no audio exists, so both must be handed over
  // here, before any loop is picked up.
  audio_->setMusicLevel(musicLevel_);
  audio_->setSuspended(suspended_);
  for (const auto& entry : engine.assets().sounds) unprepared_.push_back(entry.first);
  // Plays before now were not heard; a loop still playing would stay silent until played again.
  const World& world = engine.world();
  world.forEachInOrder([&](ObjectId id) {
    const Node& n = world.node(id);
    if (n.audio && n.audio->loop && n.audio->playing) audio_->play(id, n.name, *n.audio);
  });
}

void WebAudio::setMusicLevel(float level) {
  if (level == musicLevel_) return;
  musicLevel_ = level;
  if (audio_) audio_->setMusicLevel(level);
}

void WebAudio::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (audio_) audio_->setSuspended(suspended);
}

void WebAudio::play(ObjectId source, const std::string& objectName, const AudioData& audio) {
  if (audio_) audio_->play(source, objectName, audio);
}

void WebAudio::stop(ObjectId source, const std::string& objectName) {
  if (audio_) audio_->stop(source, objectName);
}

void WebAudio::sceneUnloaded() {
  if (audio_) audio_->sceneUnloaded();
}

}  // namespace ll
