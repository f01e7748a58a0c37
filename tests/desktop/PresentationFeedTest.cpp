// The feed watches the real game played by the bot: every point, coin and lost life the game counts must
// come out of it as an event, or the pops and particles on screen would disagree with the counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/BotPlayer.h"
#include "engine/Engine.h"
#include "game/GameBehaviours.h"
#include "platform/standin/OfflineAds.h"
#include "platform/standin/OfflineServices.h"
#include "platform/view/PresentationFeed.h"
#include "support/EngineHarness.h"

namespace ll {
namespace {

using Kind = PresentationEvent::Kind;

ObjectId buttonFor(const World& world, const std::string& op) {
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    if (n.button && n.activeInHierarchy)
      for (const OpBinding& b : n.button->onPress)
        if (b.op && b.op->name == op) return id;
  }
  return {};
}

struct PlayedGame {
  test::MemoryPrefs prefs;
  OfflineAds ads;
  OfflineServices services;
  test::AudioLog sounds;
  PresentationFeed feed{&sounds};
  std::unique_ptr<Engine> engine;
  std::map<Kind, int> count, amount;
  int heartsHeard = 0, strikesHeard = 0, livesLost = 0;

  // The game's own count of lives, as the Lifes behaviour keeps it.
  int lives() {
    const BehaviourKind* kind = engine->registry().find("Lifes");
    ObjectId canvas = engine->world().findActive("UICanvas");
    Behaviour* lifes = kind && !canvas.none() ? engine->behaviour(canvas, kind) : nullptr;
    if (!lifes) return 0;
    int alive = 0;
    for (const char* name : {"life1", "life2", "life3"})
      alive += *std::get<bool*>(kind->field(name)->at(*lifes));
    return alive;
  }

  void frame() {
    engine->frame();
    feed.observe(engine->world());
    for (const PresentationEvent& e : feed.events()) {
      ++count[e.kind];
      amount[e.kind] += e.amount;
    }
  }

  // A slow bot loses its lives within a few minutes and takes pickups on the way.
  PlayedGame(double reaction, const std::string& sound) {
    Looks looks;
    EXPECT_EQ(Looks::load(LL_SOURCE_DIR "/data/looks.json", looks), "");
    feed.recognise(looks.playOf("Game"));
    prefs.setString("Sound", sound);
    registerGameBehaviours();
    EngineDesc desc;
    desc.prefs = &prefs;
    desc.ads = &ads;
    desc.services = &services;
    desc.audio = &feed;
    desc.seed = 7;
    engine = std::make_unique<Engine>(desc);
    SceneLoadResult loaded = engine->loadFile(LL_SOURCE_DIR "/data/scenes/Game.json");
    EXPECT_TRUE(loaded.ok) << loaded.message();
    ObjectId play;
    for (int i = 0; i < 600 && play.none(); ++i, play = buttonFor(engine->world(), "OnGameStart")) frame();
    EXPECT_FALSE(play.none());
    engine->press(play);
    BotPlayer bot(*engine, reaction);
    bot.newGame();
    for (int i = 0, known = 3; i < 60 * 600 && buttonFor(engine->world(), "OnGameStop").none(); ++i) {
      frame();
      bot.act();
      const int now = lives();
      livesLost += std::max(known - now, 0);
      known = now;
    }
    for (const std::string& line : sounds.lines) {
      heartsHeard += line == "play:HeartAudio";
      strikesHeard += line == "play:PunchAudio";
    }
  }
};

// With the sound switched off the breaking sounds stay silent, and the answers must not go with them.
class PresentationFeedGame : public ::testing::TestWithParam<const char*> {};

TEST_P(PresentationFeedGame, AnswersEveryPointCoinAndLifeTheGameCounts) {
  PlayedGame game(0.45, GetParam());
  for (Kind shown : {Kind::ScoreGained, Kind::CoinTaken, Kind::HeartTaken, Kind::RockHit})
    ASSERT_GT(game.count[shown], 0) << "this seed's game shows too little to test";
  EXPECT_EQ(game.amount[Kind::ScoreGained], game.prefs.getInt("CurScore"));
  EXPECT_EQ(game.amount[Kind::CoinTaken], game.prefs.getInt("CurMoney"));
  EXPECT_EQ(game.count[Kind::LifeLost], game.livesLost);
  EXPECT_GE(game.livesLost, 3) << "the game did not end by its lives";
  EXPECT_GE(game.count[Kind::LogBroken], game.count[Kind::ScoreGained]) << "every scoring log breaks";
  EXPECT_EQ(game.count[Kind::Strike], game.strikesHeard);
  EXPECT_EQ(game.count[Kind::HeartTaken], game.heartsHeard);
  EXPECT_GT(game.count[Kind::RockHit], 0);
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, PresentationFeedGame, ::testing::Values("Yes", "No"));

TEST(PresentationFeedTest, PassesEverySoundOnAndForgetsAnUnloadedScene) {
  test::AudioLog sounds;
  PresentationFeed feed(&sounds);
  Looks::Play names;
  names.strikeSound = "PunchAudio";
  feed.recognise(names);
  feed.play({}, "PunchAudio", AudioData{});
  feed.stop({}, "GameSong");
  feed.sceneUnloaded();
  EXPECT_EQ(sounds.lines, (std::vector<std::string>{"play:PunchAudio", "stop:GameSong"}));
  World empty;
  feed.observe(empty);
  EXPECT_TRUE(feed.events().empty()) << "a strike heard before the unload is not answered after it";
}

}  // namespace
}  // namespace ll
