// Replay — one recorded game: the state it started from, everything the engine took from outside while
// it ran (frame steps, inputs, the clients' results), and the result it came to.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/AdNotice.h"
#include "engine/Random.h"
#include "engine/save/PrefCodec.h"
#include "host/Ids.h"

namespace ll {

// What the engine carries from one scene to the next, read at the moment a scene loads.
struct ReplayStart {
  Random::State random{};
  uint32_t nextGeneration = 1;
  double playTime = 0, accumulator = 0;
  float timeScale = 1;
  std::vector<std::pair<std::string, int32_t>> processValues;
  PrefValues storedValues;
};

// Frames that all took the same real time step.
struct ReplayStepRun {
  double step = 0;
  uint32_t frames = 0;
};

struct ReplayInput {
  enum Kind : uint8_t { kPress, kTap };
  uint32_t frame = 0;  // of the game, from 0
  Kind kind = kPress;
  bool inFrame = false;  // applied in the frame's input phase; else just before the frame began
  ObjectId target;
};

// One notification of the ad client or the services client, as it was delivered to the game.
struct ReplayNote {
  enum Client : uint8_t { kAd, kServices };
  uint32_t frame = 0;
  Client client = kAd;
  uint32_t index = 0;  // the ad, in creation order, or the services call, in call order, within the game
  AdNotice notice;     // a services result is kLoaded for success and kFailedToLoad for failure
};

// What the game reported to the services, in order, kept as a count and a digest of every report's kind,
// id and value: a replay that reports anything else, or in another order, does not match.
struct ReplayReports {
  enum Kind : uint8_t { kAchievement, kScore };
  uint32_t count = 0;
  uint64_t digest = 14695981039346656037ull;
  void add(Kind kind, const std::string& id, double value);
  friend bool operator==(const ReplayReports&, const ReplayReports&) = default;
};

struct ReplayResult {
  int32_t score = 0, coins = 0;
  double seconds = 0;  // of play (game time) from the scene's load to the end
  uint32_t frames = 0;
  ReplayReports reports;
  uint64_t stored = 0;  // a digest of every stored value at the end: the balance, the items, the best
  friend bool operator==(const ReplayResult&, const ReplayResult&) = default;
};

struct Replay {
  uint64_t buildFingerprint = 0;  // of the game code that recorded it: names of behaviours, fields, ops
  uint64_t sceneFingerprint = 0;  // of the scene's files
  std::string sceneName;
  ReplayStart start;
  std::vector<ReplayStepRun> steps;
  std::vector<ReplayInput> inputs;
  std::vector<ReplayNote> notes;
  std::vector<bool> loadedAnswers;  // what each ad's isLoaded() answered, in call order
  ReplayResult result;
};

}  // namespace ll
