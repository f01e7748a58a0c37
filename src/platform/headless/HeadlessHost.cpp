// HeadlessHost — a complete host with no window: fixed frame time, seeded random numbers, recorded
// audio, captured log, the preference store on disk and the simulated ad and services clients.
#include "platform/headless/HeadlessHost.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace ll {

// Keeps what a screen and speakers would have shown: every log line and every audio play and stop.
class HeadlessHost::Recorder : public AudioSink {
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

HeadlessHost::HeadlessHost(HeadlessDesc desc) : desc_(std::move(desc)) {
  build();
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::build() {
  recorder_ = std::make_unique<Recorder>(desc_.echoLog, desc_.transcript);
  HostDesc host;
  host.prefsPath = desc_.prefsPath;
  host.seed = desc_.seed;
  host.audio = recorder_.get();
  host.log = [recorder = recorder_.get()](const std::string& line) { recorder->log(line); };
  host.ads.autoFill = desc_.adsAuto;
  host.ads.seed = desc_.seed;
  host.keepReplays = desc_.keepReplays;
  host.onReplay = desc_.onReplay;
  host_ = std::make_unique<HostAssembly>(std::move(host));
}

SceneLoadResult HeadlessHost::load() {
  return engine().loadFile(desc_.scenePath);
}

void HeadlessHost::frames(int count) {
  for (int i = 0; i < count; ++i) engine().frame(kFrame);
}

SceneLoadResult HeadlessHost::restart() {
  prefs().reload();
  if (desc_.resetProcessState) desc_.resetProcessState();
  // Time scale is process state too: a game paused when the process ended starts running again.
  engine().setTimeScale(1);
  return load();  // a new process starts from its first scene, wherever the old one had got to
}

std::vector<std::string> HeadlessHost::takeLog() {
  return recorder_->takeLog();
}

HeadlessHost::Sounds HeadlessHost::takeSounds() {
  return recorder_->takeSounds();
}

}  // namespace ll
