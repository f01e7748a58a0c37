// ReplayRecorder — records each game as the engine plays it.
#include "engine/replay/ReplayRecorder.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "engine/replay/ReplayFile.h"
#include "host/Registry.h"

namespace ll {

namespace {
// Compares bit patterns, not values: 0.0 and -0.0 count as different, and a NaN equals an
// identical NaN. Frames share a run only when their steps are exactly the same.
bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

// FNV-1a over each key and value, each ended by a zero byte; a number by its four bytes.
uint64_t digestOf(const PrefValues& values) {
  uint64_t digest = 14695981039346656037ull;
  auto mix = [&digest](std::string_view bytes) {
    for (char c : bytes) digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The ending zero byte: XOR with zero changes nothing, so only the multiplication is left.
    digest *= 1099511628211ull;
  };
  for (const auto& [key, value] : values) {
    mix(key);
    if (const auto* number = std::get_if<int32_t>(&value)) {
      // Unsigned, so the shifts take the low byte first on every host: 258 gives the bytes 2, 1,
      // 0, 0.
      const auto bits = static_cast<uint32_t>(*number);
      const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                             static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
      mix({bytes, 4});
    } else {
      mix(std::get<std::string>(value));
    }
  }
  return digest;
}

// FNV-1a over the kind, the id ended by a zero byte, and the value's bits.
void ReplayReports::add(Kind kind, const std::string& id, double value) {
  auto mix = [this](unsigned char byte) { digest = (digest ^ byte) * 1099511628211ull; };
  mix(kind);
  for (char c : id) mix(static_cast<unsigned char>(c));
  mix(0);
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(bits >> (8 * i)));
  ++count;
}

ReplayRecorder::ReplayRecorder(ReplayRecorderDesc desc) : desc_(std::move(desc)) {}

void ReplayRecorder::sceneLoaded(ReplayStart start, const std::string& sceneName, uint64_t sceneFingerprint) {
  const double now = start.playTime;
  // The old game must end before anything below is overwritten, since its result is built from
  // replay_ and frames_. Its end time is the new game's start time.
  end(now);
  start.storedValues = desc_.storedValues();
  replay_.buildFingerprint = Registry::global().fingerprint();
  replay_.sceneFingerprint = sceneFingerprint;
  replay_.sceneName = sceneName;
  replay_.start = std::move(start);
  // The lists may have been moved from by the finished callback, so each is cleared to a known
  // empty state.
  replay_.steps.clear();
  replay_.inputs.clear();
  replay_.notes.clear();
  replay_.loadedAnswers.clear();
  replay_.result.reports = {};
  frames_ = ads_ = calls_ = 0;
  inFrame_ = overflowed_ = false;
  recording_ = true;
}

void ReplayRecorder::frameBegins(double realDt) {
  inFrame_ = true;
  if (!recording_) return;
  if (frames_ >= ReplayFile::kMaxFrames) {  // a day of one game: kept no longer, and never saved
    overflowed_ = true;
    return;
  }
  ++frames_;
  // Steps of 0.5, 0.5 and 0.25 become two runs: 0.5 for 2 frames, then 0.25 for 1.
  if (!replay_.steps.empty() && sameBits(replay_.steps.back().step, realDt)) {
    ++replay_.steps.back().frames;
    return;
  }
  replay_.steps.push_back({realDt, 1});
}

void ReplayRecorder::input(ReplayInput::Kind kind, ObjectId target, bool inFrame) {
  // frameBegins has already counted the current frame, hence the minus one: input inside the first
  // frame gets 0, input between the first and second gets 1.
  if (recording_) replay_.inputs.push_back({inFrame ? frames_ - 1 : frames_, kind, inFrame, target});
}

void ReplayRecorder::delivered(ReplayNote::Client client, uint32_t index, ReplayNote::Event event,
                               const std::string& text, double amount) {
  if (recording_) replay_.notes.push_back({frameNow(), client, index, event, text, amount});
}

void ReplayRecorder::reported(ReplayReports::Kind kind, const std::string& id, double value) {
  if (recording_) replay_.result.reports.add(kind, id, value);
}

void ReplayRecorder::loadedAnswer(bool loaded) {
  if (recording_) replay_.loadedAnswers.push_back(loaded);
}

void ReplayRecorder::finish(double playTime) {
  end(playTime);
}

void ReplayRecorder::end(double playTime) {
  if (!recording_) return;
  // Cleared first, so a later end without a new scene does nothing and the callback below cannot
  // add to this game.
  recording_ = false;
  // A game that overflowed or never ran a frame is dropped without a result.
  if (overflowed_ || frames_ == 0 || !desc_.finished) return;
  ReplayResult& result = replay_.result;
  result.score = desc_.prefs->getInt(desc_.scoreKey);
  result.coins = desc_.prefs->getInt(desc_.coinsKey);
  result.seconds = playTime - replay_.start.playTime;
  result.frames = frames_;
  result.stored = digestOf(desc_.storedValues());
  // Comes last because the callback may move the replay away.
  desc_.finished(replay_);
}

}  // namespace ll
