// HeadlessRunner — runs the engine with no window: fixed frame time, seeded random numbers, recorded
// audio, captured log, the preference store on disk and the stand-in ad and services clients.
#include "platform/headless/HeadlessRunner.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace ll {

// Keeps what a screen and speakers would have shown: every log line and every audio play and stop.
class HeadlessRunner::Recorder : public AudioSink {
 public:
  Recorder(bool echo, bool transcript) : echo_(echo), transcript_(transcript) {}

  void play(ObjectId, const std::string& objectName, const AudioData&) override {
    if (transcript_) keep(sounds_.played, objectName);
  }
  void stop(ObjectId, const std::string& objectName) override {
    if (transcript_) keep(sounds_.stopped, objectName);
  }

  // The store may log from its saving thread, so lines are guarded.
  // Nobody may be reading (a long bot run), so only the newest lines are kept once there are many.
  void log(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (transcript_) keep(lines_, line);
    if (echo_) std::cerr << line << '\n';
  }
  std::vector<std::string> takeLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(lines_, {});
  }
  Sounds takeSounds() { return std::exchange(sounds_, {}); }

 private:
  static constexpr size_t kMaxLines = 100000;
  static void keep(std::vector<std::string>& list, const std::string& line) {
    if (list.size() >= kMaxLines) list.erase(list.begin(), list.begin() + kMaxLines / 2);
    list.push_back(line);
  }
  bool echo_, transcript_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  Sounds sounds_;
};

HeadlessRunner::HeadlessRunner(HeadlessDesc desc) : desc_(std::move(desc)) {
  build();
}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::build() {
  recorder_ = std::make_unique<Recorder>(desc_.echoLog, desc_.transcript);
  AssemblyDesc host;
  host.prefsPath = desc_.prefsPath;
  host.seed = desc_.seed;
  host.audio = recorder_.get();
  host.log = [recorder = recorder_.get()](const std::string& line) { recorder->log(line); };
  host.ads.autoFill = desc_.adsAuto;
  host.ads.seed = desc_.seed;
  host.keepReplays = desc_.keepReplays;
  host.onReplay = desc_.onReplay;
  host.server = desc_.server;
  assembly_ = std::make_unique<EngineAssembly>(std::move(host));
}

SceneLoadResult HeadlessRunner::load() {
  return engine().loadFile(desc_.scenePath);
}

void HeadlessRunner::frames(int count) {
  for (int i = 0; i < count; ++i) engine().frame(kFrame);
}

SceneLoadResult HeadlessRunner::restart() {
  prefs().reload();
  engine().resetProcessValues();
  ads().newProcess();
  // Time scale is process state too: a game paused when the process ended starts running again.
  engine().setTimeScale(1);
  return load();  // a new process starts from its first scene, wherever the old one had got to
}

std::vector<std::string> HeadlessRunner::takeLog() {
  return recorder_->takeLog();
}

HeadlessRunner::Sounds HeadlessRunner::takeSounds() {
  return recorder_->takeSounds();
}

}  // namespace ll
