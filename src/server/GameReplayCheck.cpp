// GameReplayCheck — plays a submitted game again and compares it with what it and its sender claim.
#include "server/GameReplayCheck.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRunner.h"
#include "game/GameBehaviours.h"
#include "game/SaveKeys.h"
#include "game/flow/StartGame.h"
#include "game/shop/ShopItems.h"
#include "host/Registry.h"

namespace ll {

namespace {

using Clock = std::chrono::steady_clock;

const PrefValue* stored(const PrefValues& values, const char* key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

// The whole numbers the game keeps, and the range each one stays in.
struct Range {
  const char* name;
  int32_t low, high;
};
constexpr Range kStoredNumbers[] = {{keys::kMoney, 0, INT32_MAX},
                                    {keys::kCurMoney, 0, INT32_MAX},
                                    {keys::kCurScore, 0, INT32_MAX},
                                    {keys::kHighScore, 0, INT32_MAX},
                                    {keys::kHelpSeen, 0, 1}};
constexpr Range kProcessValues[] = {{StartGame::kAuth, 0, 1}, {StartGame::kPlayAgain, 0, 1}};

std::string outside(const Range& range, int32_t value) {
  if (value < range.low)
    return std::string(range.name) + (range.low == 0 ? " is below zero" : " is below its range");
  return value > range.high ? std::string(range.name) + " is above its range" : "";
}

std::string badNumber(const PrefValues& values, const Range& range) {
  const PrefValue* value = stored(values, range.name);
  if (!value) return "";
  const int32_t* number = std::get_if<int32_t>(value);
  return number ? outside(range, *number) : std::string(range.name) + " is not a number";
}

// A word the game stores under a key: one of the few it writes there.
std::string badWord(const PrefValues& values, const char* key, std::initializer_list<const char*> words) {
  const PrefValue* value = stored(values, key);
  if (!value) return "";
  const std::string* word = std::get_if<std::string>(value);
  if (!word) return std::string(key) + " is not a word";
  return oneOf(*word, words) ? "" : std::string(key) + " holds a word the game never stores there";
}

// A chosen shop item: one of the shop's, and owned unless it is given free.
std::string badChoice(const PrefValues& values, const char* key) {
  const PrefValue* value = stored(values, key);
  if (!value) return "";
  const std::string* name = std::get_if<std::string>(value);
  const ShopItem* item = name ? findShopItem(*name) : nullptr;
  if (!item) return std::string(key) + " is not an item of the shop";
  const PrefValue* ownership = stored(values, item->name);
  const std::string* word = ownership ? std::get_if<std::string>(ownership) : nullptr;
  if (item->price > 0 && !(word && *word == keys::kOwned))
    return std::string(key) + " is " + item->name + ", which is not owned";
  return "";
}

std::string badStoredValue(const PrefValues& values) {
  for (const Range& range : kStoredNumbers)
    if (std::string why = badNumber(values, range); !why.empty()) return why;
  for (const char* key : {keys::kMusic, keys::kSound})
    if (std::string why = badWord(values, key, {keys::kOn, keys::kOff}); !why.empty()) return why;
  for (const auto& [key, value] : values)  // an item's key holds "Open" once bought, and nothing else
    if (findShopItem(key))
      if (std::string why = badWord(values, key.c_str(), {keys::kOwned}); !why.empty()) return why;
  for (const char* key : {keys::kChooseCharacter, keys::kChooseWeapon})
    if (std::string why = badChoice(values, key); !why.empty()) return why;
  return "";
}

std::string badProcessValue(const std::vector<std::pair<std::string, int32_t>>& values) {
  for (const auto& [name, value] : values) {
    const Range* range = nullptr;
    for (const Range& known : kProcessValues)
      if (name == known.name) range = &known;
    if (!range) return "a value the game does not keep";
    if (std::string why = outside(*range, value); !why.empty()) return why;
  }
  return "";
}

// The engine's clocks as a scene loads: the game runs at time scale 0 or 1, and what is left over after a
// frame is less than one physics step. A larger one would have the first frame run steps without end.
std::string badClock(const ReplayStart& start) {
  if (start.timeScale != 0 && start.timeScale != 1) return "the time scale is neither 0 nor 1";
  if (start.accumulator < -1e-6 || start.accumulator >= Engine::kStep)
    return "the clock holds more than a physics step";
  return start.playTime < 0 ? "the play time is below zero" : "";
}

}  // namespace

GameReplayCheck::GameReplayCheck(const std::string& scenePath) {
  registerGameBehaviours();
  build_ = Registry::global().fingerprint();
  std::string error;
  scene_ = buildReplayScene(scenePath, error);
  if (!scene_) throw std::runtime_error(error);
}

std::string GameReplayCheck::impossibleStart(const Replay& replay) {
  if (std::string why = badStoredValue(replay.start.storedValues); !why.empty()) return why;
  if (std::string why = badProcessValue(replay.start.processValues); !why.empty()) return why;
  return badClock(replay.start);
}

ReplayVerdict GameReplayCheck::check(std::string_view bytes, const ReplayClaim& claim,
                                     Clock::time_point deadline) {
  const ReplayFile::Decoded decoded = ReplayFile::decode(bytes);
  if (decoded.fault == ReplayFile::Decoded::kOtherVersion) return {false, "unknown build"};
  if (decoded.fault != ReplayFile::Decoded::kNone) return {false, "damaged replay"};
  const Replay& replay = decoded.replay;
  if (replay.buildFingerprint != build_) return {false, "unknown build"};
  if (std::string why = impossibleStart(replay); !why.empty())
    return {false, "starting values the game cannot produce: " + why};

  bool late = false;
  uint32_t frames = 0;
  ReplayRunDesc desc;
  desc.scene = scene_;
  desc.watch = [&](Engine&) {
    if (++frames % 64 == 0 && Clock::now() > deadline)
      late = true;  // a look at the clock every 64 frames is often enough
    return !late;
  };
  const ReplayOutcome outcome = runReplay(replay, desc);
  // The runner's words name the server's files, which are no business of the sender's.
  if (outcome.status == ReplayOutcome::kRefused)
    return {false, "unknown build: another scene or other scene files"};
  if (late) return {false, "took too long"};
  if (outcome.status != ReplayOutcome::kMatches) return {false, "the replay's result differs"};
  if (claim.score != replay.result.score) return {false, "the claimed score is not the replay's"};
  return {true, ""};
}

}  // namespace ll
