// ReplayRecorder — records each game as the engine plays it: from a scene's load to the next load (or
// the end of the session), every frame step, input and client notification, and the result.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/replay/Replay.h"
#include "host/Prefs.h"

namespace ll {

struct ReplayRecorderDesc {
  const Prefs* prefs = nullptr;                  // required: where the result's score and coins are read
  std::function<PrefValues()> storedValues;      // required: every stored value, when a game starts
  std::function<void(Replay& replay)> finished;  // each game's replay as it ends; may move from it
  // Optional: called as a game ends, just before the engine hands the scene what it is still owed (a
  // replay queues the notifications recorded there).
  std::function<void()> ending;
  std::string scoreKey = "CurScore", coinsKey = "CurMoney";
};

class ReplayRecorder {
 public:
  explicit ReplayRecorder(ReplayRecorderDesc desc);

  // ---- the engine's side
  // A scene has loaded (none of its code has run yet): the game before it ends, a new one begins from
  // `start`, whose engine part (clocks, ids, random numbers, the values that outlive scenes) the engine
  // filled in.
  void sceneLoaded(ReplayStart start, const std::string& sceneName, uint64_t sceneFingerprint);
  // The scene is about to go: what is delivered now is the game's last (its frame is the game's length).
  void sceneEnding() {
    if (desc_.ending) desc_.ending();
  }
  void frameBegins(double realDt);
  void frameEnds() { inFrame_ = false; }
  void input(ReplayInput::Kind kind, ObjectId target, bool inFrame);
  // The session ends: so does the game under way, at `playTime`.
  void finish(double playTime);

  // ---- the recording clients' side
  uint32_t adCreated() { return ads_++; }
  uint32_t servicesCall() { return calls_++; }
  void delivered(ReplayNote::Client client, uint32_t index, ReplayNote::Event event,
                 const std::string& text = {}, double amount = 0);
  void reported(ReplayReports::Kind kind, const std::string& id, double value);
  void loadedAnswer(bool loaded);

  bool recording() const { return recording_; }
  uint32_t frames() const { return frames_; }

 private:
  void end(double playTime);
  uint32_t frameNow() const { return inFrame_ ? frames_ - 1 : frames_; }

  ReplayRecorderDesc desc_;
  Replay replay_;  // the game under way; its lists keep their storage from game to game
  bool recording_ = false, inFrame_ = false, overflowed_ = false;
  uint32_t frames_ = 0, ads_ = 0, calls_ = 0;
};

}  // namespace ll
