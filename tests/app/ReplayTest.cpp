// Replays of real games: a bot's games and a window-like game at uneven frame steps with clients that
// answer from their own threads play again to the same result, and `lumberlanes replay` refuses or
// flags a damaged or altered file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "app/Bot.h"
#include "app/ReplayCommand.h"
#include "engine/Engine.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRunner.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/PrefStore.h"
#include "game/GameBehaviours.h"
#include "platform/common/EngineAssembly.h"
#include "platform/common/ReplayShelf.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

namespace fs = std::filesystem;

struct Replayed {
  int status;
  nlohmann::json line;
};

Replayed replayFile(const std::string& path) {
  std::ostringstream out, err;
  const int status = runReplayCommand({path, "--scene", sourcePath("data/scenes/Game.json")}, out, err);
  return {status, nlohmann::json::parse(out.str())};
}

std::string readAll(const std::string& path) {
  return AtomicFile(path).read().bytes;
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::string error;
  ASSERT_TRUE(AtomicFile(path).replace(bytes, error)) << error;
}

// Two short bot games recorded once for every test here.
class BotReplays : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new std::string(tempDir("bot-replays"));
    BotOptions options;
    options.scene = sourcePath("data/scenes/Game.json");
    options.prefs = *folder_ + "/save/prefs.dat";
    options.games = 2;
    options.seed = 3;
    options.reaction = 0.3;
    options.maxSeconds = 60;
    options.record = *folder_;
    std::ostringstream out, err;
    ASSERT_EQ(runBot(options, out, err), 0) << err.str();
    std::istringstream in(out.str());
    games_ = new std::vector<nlohmann::json>();
    for (std::string line; std::getline(in, line);) games_->push_back(nlohmann::json::parse(line));
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete games_;
  }
  static std::string game(int n) { return *folder_ + "/game-" + std::to_string(n) + ".llr"; }
  static std::string* folder_;
  static std::vector<nlohmann::json>* games_;
};
std::string* BotReplays::folder_ = nullptr;
std::vector<nlohmann::json>* BotReplays::games_ = nullptr;

TEST_F(BotReplays, EachGamePlaysAgainToTheScoreAndCoinsTheBotSaw) {
  for (int n = 1; n <= 2; ++n) {
    Replayed r = replayFile(game(n));
    EXPECT_EQ(r.status, 0) << r.line;
    EXPECT_EQ(r.line["matches"], true);
    EXPECT_EQ(r.line["score"], (*games_)[n - 1]["score"]) << n;
    EXPECT_EQ(r.line["coins"], (*games_)[n - 1]["coins"]) << n;
    EXPECT_GT(r.line["frames"].get<int>(), 60 * 20);
  }
  // The bot's save keeps them too, with its best game.
  EXPECT_TRUE(fs::exists(*folder_ + "/save/replays/game-2.llr"));
  EXPECT_EQ(readAll(*folder_ + "/save/replays/game-2.llr"), readAll(game(2)));
  EXPECT_TRUE(fs::exists(*folder_ + "/save/replays/best.llr"));
}

TEST_F(BotReplays, DamagedOrAlteredFilesAreRefusedOrFlagged) {
  const std::string good = readAll(game(1));
  Replay altered = ReplayFile::decode(good).replay;
  ASSERT_GT(altered.result.score, 0);
  Replay raised = altered;
  raised.result.score += 10;
  Replay otherScene = altered;
  otherScene.sceneFingerprint ^= 1;
  std::string flipped = good, version = good;
  flipped[good.size() / 3] ^= 0x04;
  version[5] = 7;
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2), 2},
      {"a bit flipped", flipped, 2},
      {"another format version", version, 2},
      {"another scene's files", ReplayFile::encode(otherScene), 2},
      {"a raised score", ReplayFile::encode(raised), 1},
  };
  const std::string path = *folder_ + "/tampered.llr";
  for (const Case& c : cases) {
    writeAll(path, c.bytes);
    Replayed r = replayFile(path);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.line;
    EXPECT_EQ(r.line.contains("error"), c.status == 2) << c.what;
    EXPECT_EQ(r.line.value("matches", false), false) << c.what;
  }
  EXPECT_EQ(replayFile(*folder_ + "/none.llr").status, 2);
}

ObjectId buttonFor(Engine& engine, const std::string& op) {
  const World& world = engine.world();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    if (!n.button || !n.activeInHierarchy) continue;
    for (const OpBinding& b : n.button->onPress)
      if (b.op && b.op->name == op) return id;
  }
  return {};
}

// As a window plays: a display that changes its rate (30, 60 and 144 Hz with a little jitter), presses
// that come in the frame's input phase, and ad and services clients answering from their own timers.
TEST(WindowReplay, UnevenFrameStepsAndThreadedClientsReplayHeadless) {
  registerGameBehaviours();
  const std::string folder = tempDir("window-replay");
  std::optional<Replay> recorded;
  {
    AssemblyDesc desc;
    desc.prefsPath = folder + "/prefs.dat";
    desc.seed = 11;
    desc.threaded = true;
    desc.ads.latency = 0.01;
    desc.onReplay = [&recorded](const Replay& replay) {
      if (!recorded) recorded = replay;
    };
    EngineAssembly host(desc);
    Engine& engine = host.engine();
    ASSERT_TRUE(engine.loadFile(sourcePath("data/scenes/Game.json")).ok);
    const double rates[] = {1.0 / 60, 1.0 / 30, 1.0 / 144, 1.0 / 60 + 0.0007, 1.0 / 144 - 0.0003};
    auto press = [&engine](const std::string& op) {
      ObjectId button = buttonFor(engine, op);
      engine.queueInput([&engine, button] { engine.press(button); });
    };
    // Coins for an ad in the menu first: the ad loads, shows and pays out as the clients' threads
    // decide, over real time (a few milliseconds a frame, ten seconds at most).
    bool watched = false;
    int frame = 0;
    for (; frame < 10000 && !watched; ++frame) {
      if (host.ads().showing()) watched = host.ads().watch().empty();
      if (frame % 20 == 10) press("OnCoinsForAds");
      engine.frame(rates[(frame / 90) % 5]);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(watched);
    for (int more = 0; more < 60; ++more, ++frame) engine.frame(rates[(frame / 90) % 5]);
    press("OnGameStart");
    const int loads = engine.loads();
    for (const int start = frame; frame < start + 60 * 240 && engine.loads() == loads; ++frame) {
      if (frame % 37 == 0) press(frame % 3 == 0 ? "cntrl1" : frame % 3 == 1 ? "cntrl2" : "cntrl3");
      if (frame % 50 == 0) press("OnGameStop");  // leaves once the game is over
      engine.frame(rates[(frame / 90) % 5]);
    }
    ASSERT_NE(engine.loads(), loads) << "the game should have ended and been left";
    ASSERT_GE(host.prefs().getInt("Money"), 50) << "the ad paid its coins";
  }
  ASSERT_TRUE(recorded);
  ASSERT_GT(recorded->result.frames, 600u);
  ASSERT_GT(recorded->steps.size(), 5u);
  ASSERT_FALSE(recorded->notes.empty()) << "the clients answered while it was recorded";
  const Replay again = ReplayFile::decode(ReplayFile::encode(*recorded)).replay;
  ReplayRunDesc run;
  run.scenePath = sourcePath("data/scenes/Game.json");
  ReplayOutcome outcome = runReplay(again, run);
  EXPECT_EQ(outcome.status, ReplayOutcome::kMatches) << outcome.error;
  EXPECT_EQ(outcome.result, recorded->result);
  // The replay played on its own store: the save beside it kept its own last game only.
  EXPECT_EQ(ReplayShelf(folder + "/replays", {}).latestPath(), folder + "/replays/game-1.llr");
}

// "PLAY AGAIN" leaves a value for the next scene, which starts a game as it loads: the game that follows is
// recorded with it and replays from that start.
TEST(WindowReplay, AGameStartedByPlayAgainReplaysFromItsStart) {
  registerGameBehaviours();
  std::vector<Replay> recorded;
  {
    AssemblyDesc desc;
    desc.prefsPath = tempDir("play-again-replay") + "/prefs.dat";
    desc.onReplay = [&recorded](const Replay& replay) { recorded.push_back(replay); };
    EngineAssembly host(desc);
    host.prefs().setInt("HelpSeen", 1);  // no first-run card holds the game
    Engine& engine = host.engine();
    ASSERT_TRUE(engine.loadFile(sourcePath("data/scenes/Game.json")).ok);
    engine.frame(1.0 / 60);
    engine.press(buttonFor(engine, "OnGameStart"));
    // No lane is pressed: the logs take the three lives, then the game-over card offers another go.
    bool again = false;
    for (int frame = 0; frame < 60 * 120 && engine.loads() == 1; ++frame) {
      const ObjectId button = buttonFor(engine, "OnPlayAgain");
      if (!again && !button.none()) engine.press(button);
      again = again || !button.none();
      engine.frame(1.0 / 60);
    }
    ASSERT_EQ(engine.loads(), 2) << "the game should have been lost and left through PLAY AGAIN";
    for (int frame = 0; frame < 60 * 30; ++frame) {
      const ObjectId lane = buttonFor(engine, frame % 2 ? "cntrl2" : "cntrl3");
      if (frame % 23 == 0 && !lane.none()) engine.press(lane);
      engine.frame(1.0 / 60);
    }
    engine.finishRecording();
  }
  ASSERT_EQ(recorded.size(), 2u);
  const std::vector<std::pair<std::string, int32_t>> startedBy = {{"Auth", 1}, {"PlayAgain", 1}};
  EXPECT_EQ(recorded[1].start.processValues, startedBy);
  ASSERT_GT(recorded[1].result.score, 0) << "the second game was played, not the menu";
  ReplayRunDesc run;
  run.scenePath = sourcePath("data/scenes/Game.json");
  // The second game first, on its own, as a server gets it: nothing the first one's replay did helps it.
  for (const Replay* game : {&recorded[1], &recorded[0]}) {
    const ReplayOutcome outcome = runReplay(ReplayFile::decode(ReplayFile::encode(*game)).replay, run);
    EXPECT_EQ(outcome.status, ReplayOutcome::kMatches) << outcome.error;
  }
}

// A reward already granted when the scene goes (the ad watched, then at once a new scene) is handed to the
// old scene before it unloads: it counts in that game, and its replay hands it over at the same moment.
TEST(WindowReplay, WhatTheSceneIsOwedAsItGoesIsReplayedAsItEnds) {
  registerGameBehaviours();
  const std::string folder = tempDir("ending-replay");
  std::optional<Replay> recorded;
  int32_t money = 0;
  {
    AssemblyDesc desc;
    desc.prefsPath = folder + "/prefs.dat";
    desc.ads.autoFill = true;
    desc.onReplay = [&recorded](const Replay& replay) {
      if (!recorded) recorded = replay;
    };
    EngineAssembly host(desc);
    Engine& engine = host.engine();
    const std::string scene = sourcePath("data/scenes/Game.json");
    ASSERT_TRUE(engine.loadFile(scene).ok);
    for (int frame = 0; frame < 600 && !host.ads().showing(); ++frame) {
      if (frame % 20 == 10) engine.press(buttonFor(engine, "OnCoinsForAds"));
      engine.frame(1.0 / 60);
    }
    ASSERT_TRUE(host.ads().showing());
    ASSERT_EQ(host.ads().watch(), "");
    ASSERT_TRUE(engine.loadFile(scene).ok);  // a new scene before any frame delivers the reward
    money = host.prefs().getInt("Money");
  }
  ASSERT_TRUE(recorded);
  EXPECT_GE(money, 50) << "the reward reached the old scene";
  ASSERT_FALSE(recorded->notes.empty());
  EXPECT_EQ(recorded->notes.back().frame, recorded->result.frames) << "delivered as the game ended";
  ReplayRunDesc run;
  run.scenePath = sourcePath("data/scenes/Game.json");
  ReplayOutcome outcome = runReplay(ReplayFile::decode(ReplayFile::encode(*recorded)).replay, run);
  EXPECT_EQ(outcome.status, ReplayOutcome::kMatches) << outcome.error;
}

}  // namespace
}  // namespace ll::test
