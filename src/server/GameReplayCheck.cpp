// GameReplayCheck — plays a submitted game again and compares it with what it and its sender claim.
#include "server/GameReplayCheck.h"

#include <utility>
#include <variant>

#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRunner.h"
#include "game/GameBehaviours.h"
#include "game/SaveKeys.h"
#include "game/shop/ShopItems.h"
#include "host/Registry.h"

namespace ll {

namespace {

using Clock = std::chrono::steady_clock;

const PrefValue* stored(const PrefValues& values, const char* key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

// A count the game only ever adds to from zero.
std::string badCount(const PrefValues& values, const char* key) {
  const PrefValue* value = stored(values, key);
  if (!value) return "";
  const int32_t* count = std::get_if<int32_t>(value);
  if (!count) return std::string(key) + " is not a number";
  return *count < 0 ? std::string(key) + " is below zero" : "";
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

}  // namespace

GameReplayCheck::GameReplayCheck(std::string scenePath) : scenePath_(std::move(scenePath)) {
  registerGameBehaviours();
}

std::string GameReplayCheck::impossibleStart(const Replay& replay) {
  const PrefValues& values = replay.start.storedValues;
  for (const char* key : {keys::kMoney, keys::kCurMoney, keys::kCurScore, keys::kHighScore})
    if (std::string why = badCount(values, key); !why.empty()) return why;
  for (const char* key : {keys::kChooseCharacter, keys::kChooseWeapon})
    if (std::string why = badChoice(values, key); !why.empty()) return why;
  return "";
}

ReplayVerdict GameReplayCheck::check(std::string_view bytes, const ReplayClaim& claim,
                                     Clock::time_point deadline) {
  const ReplayFile::Decoded decoded = ReplayFile::decode(bytes);
  if (decoded.fault == ReplayFile::Decoded::kOtherVersion) return {false, "unknown build"};
  if (decoded.fault != ReplayFile::Decoded::kNone) return {false, "damaged replay"};
  const Replay& replay = decoded.replay;
  if (replay.buildFingerprint != Registry::global().fingerprint()) return {false, "unknown build"};
  if (std::string why = impossibleStart(replay); !why.empty())
    return {false, "starting values the game cannot produce: " + why};

  // The wait is short: whoever holds it stops at its own deadline. Time spent waiting counts against ours.
  const std::lock_guard lock(running_);
  bool late = false;
  uint32_t frames = 0;
  ReplayRunDesc desc;
  desc.scenePath = scenePath_;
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
