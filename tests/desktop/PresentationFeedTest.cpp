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
#include "platform/view/ScreenCues.h"
#include "support/EngineHarness.h"

namespace ll {
namespace {

using Kind = PresentationEvent::Kind;

// Checks PresentationFeed from two sides: a whole game played by BotPlayer in a real Engine, and
// small set-ups whose sounds and labels are changed by hand. In the played game the feed sits
// between the engine and an AudioLog, hearing each sound on its way through, and observe() after
// each frame yields the events. PlayedGame tallies them for comparison with the prefs, the Lifes
// behaviour and the sound log. buttonFor() finds the active button bound to an op, which starts
// the run and tells when it is over. ScreenCues is tested last, from events and toasts alone.
ObjectId buttonFor(const World& world, const std::string& op) {
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    if (n.button && n.activeInHierarchy)
      for (const OpBinding& b : n.button->onPress)
        if (b.op && b.op->name == op) return id;
  }
  return {};
}

// The constructor plays the game to its end, so a test only reads finished tallies. The engine is
// declared after everything whose address it is given, and so is destroyed before them.
struct PlayedGame {
  test::MemoryPrefs prefs;
  OfflineAds ads;
  OfflineServices services;
  test::AudioLog sounds;
  PresentationFeed feed{&sounds};
  std::unique_ptr<Engine> engine;
  // count is the number of events of a kind and amount the sum of what they carry: gains of 1 and
  // 2 points give a count of 2 and an amount of 3.
  std::map<Kind, int> count, amount;
  int heartsHeard = 0, strikesHeard = 0, livesLost = 0;

  // The game's own count of lives, as the Lifes behaviour keeps it.
  int lives() {
    // Gives 0 when the kind, the canvas or the behaviour is not found. The playing loop would read
    // a sudden 0 as lives lost, so a renamed canvas upsets livesLost.
    const BehaviourKind* kind = engine->registry().find("Lifes");
    ObjectId canvas = engine->world().findActive("UICanvas");
    Behaviour* lifes = kind && !canvas.none() ? engine->behaviour(canvas, kind) : nullptr;
    if (!lifes) return 0;
    // Each flag adds 0 or 1, so true, true, false gives 2.
    int alive = 0;
    for (const char* name : {"life1", "life2", "life3"})
      alive += *std::get<bool*>(kind->field(name)->at(*lifes));
    return alive;
  }

  // events() holds what the latest observe() produced, so it is tallied here, once per engine
  // frame, before the next call replaces it.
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
    // Set before the engine is made, so the scene starts with the sound already on or off.
    prefs.setString("Sound", sound);
    registerGameBehaviours();
    EngineDesc desc;
    desc.prefs = &prefs;
    desc.ads = &ads;
    desc.services = &services;
    // The engine plays into the feed, which passes sounds on to the AudioLog. Giving it the log
    // directly would leave the feed deaf to strikes.
    desc.audio = &feed;
    // A fixed seed keeps the run repeatable. The test needs a game with coins, hearts and rock
    // hits in it, so another seed may trip its first assertions.
    desc.seed = 7;
    engine = std::make_unique<Engine>(desc);
    SceneLoadResult loaded = engine->loadFile(LL_SOURCE_DIR "/data/scenes/Game.json");
    EXPECT_TRUE(loaded.ok) << loaded.message();
    ObjectId play;
    // The button is looked up after each frame, so at least one frame runs; the search gives up
    // after 600.
    for (int i = 0; i < 600 && play.none(); ++i, play = buttonFor(engine->world(), "OnGameStart")) frame();
    EXPECT_FALSE(play.none());
    engine->press(play);
    BotPlayer bot(*engine, reaction);
    bot.newGame();
    // known starts at the full three lives. A drop from 3 to 2 adds 1 to livesLost, while a life
    // regained adds nothing because the difference is clamped at 0. The run ends when a button for
    // OnGameStop is active, or after 60 × 600 = 36000 frames.
    for (int i = 0, known = 3; i < 60 * 600 && buttonFor(engine->world(), "OnGameStop").none(); ++i) {
      frame();
      bot.act();
      const int now = lives();
      livesLost += std::max(known - now, 0);
      known = now;
    }
    for (const std::string& line : sounds.lines) {
      // Each comparison adds 1 or 0, and the "play:" prefix keeps stops of the same sound out of
      // the count.
      heartsHeard += line == "play:HeartAudio";
      strikesHeard += line == "play:PunchAudio";
    }
  }
};

// With the sound switched off the breaking sounds stay silent, and the answers must not go with them.
class PresentationFeedGame : public ::testing::TestWithParam<const char*> {};

TEST_P(PresentationFeedGame, AnswersEveryPointCoinAndLifeTheGameCounts) {
  PlayedGame game(0.45, GetParam());
  // Without these the equalities below could pass as 0 against 0.
  for (Kind shown : {Kind::ScoreGained, Kind::CoinTaken, Kind::HeartTaken, Kind::RockHit})
    ASSERT_GT(game.count[shown], 0) << "this seed's game shows too little to test";
  // Points and coins are compared by amount, not by count, since one event can carry several.
  EXPECT_EQ(game.amount[Kind::ScoreGained], game.prefs.getInt("CurScore"));
  EXPECT_EQ(game.amount[Kind::CoinTaken], game.prefs.getInt("CurMoney"));
  EXPECT_EQ(game.count[Kind::LifeLost], game.livesLost);
  EXPECT_GE(game.livesLost, 3) << "the game did not end by its lives";
  // At least as many, not equally many, which leaves room for a log that breaks without scoring.
  EXPECT_GE(game.count[Kind::LogBroken], game.count[Kind::ScoreGained]) << "every scoring log breaks";
  EXPECT_EQ(game.count[Kind::Strike], game.strikesHeard);
  EXPECT_EQ(game.count[Kind::HeartTaken], game.heartsHeard);
  EXPECT_GT(game.count[Kind::RockHit], 0);
  for (Kind none : {Kind::BonusBought, Kind::ItemBought, Kind::RewardPaid})
    EXPECT_EQ(game.count[none], 0) << "the bot buys nothing and watches no video";
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, PresentationFeedGame, ::testing::Values("Yes", "No"));

TEST(PresentationFeedTest, PassesEverySoundOnAndForgetsAnUnloadedScene) {
  test::AudioLog sounds;
  PresentationFeed feed(&sounds);
  Looks::Play names;
  // Without this name PunchAudio would mean nothing to the feed, and the empty event list at the
  // end would prove nothing.
  names.strikeSound = "PunchAudio";
  feed.recognise(names);
  feed.play({}, "PunchAudio", AudioData{});
  feed.stop({}, "GameSong");
  // No observe() has run since the strike was heard, so it is still waiting when the scene goes.
  feed.sceneUnloaded();
  EXPECT_EQ(sounds.lines, (std::vector<std::string>{"play:PunchAudio", "stop:GameSong"}));
  World empty;
  feed.observe(empty);
  EXPECT_TRUE(feed.events().empty()) << "a strike heard before the unload is not answered after it";
}

// Spending is a balance going down (the in-game panel's, the shop's); a paid video is coins going up on
// the menu or the game-over figure. A label that has just come up changes nothing.
TEST(PresentationFeedTest, TellsPurchasesAndPaidVideosFromTheBalances) {
  test::EngineHarness h(R"({"scene":"T","objects":[{"name":"UI","canvas":{},"children":[
    {"name":"BonusBalance","text":{"text":"900"}},{"name":"MoneyText","text":{"text":"3000"}},
    {"name":"MoneyTextMenu","text":{"text":"10"}},{"name":"CoinsLost","text":{"text":"12"}}]}]})");
  World& world = h.engine().world();
  PresentationFeed feed;
  Looks::Play names;
  names.bonusBalance = "BonusBalance";
  names.shopBalance = "MoneyText";
  names.menuBalance = "MoneyTextMenu";
  names.gameOverCoins = "CoinsLost";
  feed.recognise(names);
  // The first look has no earlier balance to compare with, so it only records the figures the
  // steps start from.
  feed.observe(world);
  EXPECT_TRUE(feed.events().empty());
  const struct {
    const char* label;
    const char* text;
    std::vector<std::pair<Kind, int>> events;
  } steps[] = {{"BonusBalance", "700", {{Kind::BonusBought, 200}}},
               {"BonusBalance", "705", {}},  // a coin taken in play
               {"MoneyText", "1500", {{Kind::ItemBought, 1500}}},
               {"MoneyTextMenu", "60", {{Kind::RewardPaid, 50}}},
               {"CoinsLost", "24", {{Kind::RewardPaid, 12}}}};
  // The steps share one feed and one scene, so each figure is measured against the last one shown:
  // 900 to 700 is 200 spent, then 700 to 705 is a rise in a balance where only a fall counts. On
  // the menu, 10 to 60 is a rise that does count, as 50 paid.
  for (const auto& step : steps) {
    world.node(h.find(step.label)).text->text = step.text;
    feed.observe(world);
    std::vector<std::pair<Kind, int>> got;
    for (const PresentationEvent& e : feed.events()) got.emplace_back(e.kind, e.amount);
    // The whole list is compared, so a stray event from a label that did not change fails the step
    // too.
    EXPECT_EQ(got, step.events) << step.label << " " << step.text;
  }
}

// A coin taken gives no cue. The second toast comes up with the sound off and stays silent once it
// is on again, because by then it is no longer new. The first sounds again at the end, since a
// frame without a toast came between.
TEST(ScreenCuesTest, APurchaseARewardAndANewToastEachSoundOnceUnlessTheSoundIsOff) {
  const char* const first = "First";
  const char* const second = "Second";
  const std::vector<PresentationEvent> bought{{Kind::BonusBought, {}, 200}, {Kind::CoinTaken, {}, 2}};
  const std::vector<PresentationEvent> paid{{Kind::RewardPaid, {}, 50}};
  const struct {
    std::vector<PresentationEvent> events;
    const char* toast;
    bool soundOn;
    std::vector<std::string> cues;
  } frames[] = {{bought, nullptr, true, {"purchase"}},
                {paid, first, true, {"reward", "unlock"}},
                {{}, first, true, {}},
                {{}, second, false, {}},
                {{}, second, true, {}},
                {{}, nullptr, true, {}},
                {{}, first, true, {"unlock"}}};
  // One ScreenCues lives through all the rows, because whether a toast is new depends on the
  // frames before.
  ScreenCues cues;
  int k = 0;
  for (const auto& f : frames) {
    const std::vector<const char*>& got = cues.frame(f.events, f.toast, f.soundOn);
    // Copied into strings because const char* elements would be compared by address, not by text.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), f.cues) << "frame " << k++;
  }
}

}  // namespace
}  // namespace ll
