// The advertising behaviours against the simulated network: coins for ads, the interstitial, the plain video.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ads/GameLostRewardedAds.h"
#include "game/ads/InterstitialAdsManager.h"
#include "game/ads/RewardedAdsManager.h"
#include "game/flow/GameLost.h"
#include "platform/standin/StandInAdNetwork.h"

namespace ll::test {
namespace {

// Minimal hub scene for the tests that use the Ads fixture. Three ad behaviours sit on the camera,
// each requesting one ad when the scene starts. The menu holds what a coin reward touches: the
// MoneyTextMenu label, whose "?" must be replaced by the balance, and the 50CoinsForAds offer,
// which is hidden once paid. Tests drive the simulated network by ad id, step a frame, then check
// the log, prefs and objects.
const char* kHubScene = R"({"scene":"Game","objects":[
  {"name":"Main Camera","behaviours":[{"type":"RewardedAdsManager"},{"type":"InterstitialAdsManager"},
                                      {"type":"GameLostRewardedAds"}]},
  {"name":"Menu","canvas":{},"children":[
    {"name":"MoneyTextMenu","text":{"text":"?"},"behaviours":[{"type":"MoneyCount"}]},
    {"name":"50CoinsForAds","image":{}}]}]})";

// The newest ad object of a placement.
StandInAdInfo latest(GameFixture& game, const std::string& placement) {
  // Later matches overwrite earlier ones, so this relies on the network listing ads in creation
  // order. A placement without ads yields the default record, not an error.
  StandInAdInfo found{};
  for (const StandInAdInfo& ad : game.host().ads().ads())
    if (ad.placement == placement) found = ad;
  return found;
}

int count(GameFixture& game, const std::string& placement) {
  int n = 0;
  // The comparison adds 1 or 0. Finished ads are still listed, so the total covers every ad
  // created for the placement, not just the live ones.
  for (const StandInAdInfo& ad : game.host().ads().ads()) n += ad.placement == placement;
  return n;
}

// Starts the hub scene before each test body, so every test begins with its ads requested but
// still unanswered.
class Ads : public ::testing::Test {
 protected:
  void SetUp() override { game.start(); }
  RewardedAdsManager& coins() { return game.get<RewardedAdsManager>("Main Camera"); }
  // Answers the newest request of the placement with success, then runs a frame so the behaviours
  // can react before the test goes on.
  void load(const std::string& placement) {
    EXPECT_EQ(game.host().ads().resolveLoad(latest(game, placement).id, true, ""), "");
    game.frames(1);
  }
  GameFixture game{kHubScene};
};

// With no saved coins the balance goes from 0 to 50, in both the pref and the label. The ad count
// of 2 is the one requested at start plus the replacement made after closing, which is still
// loading.
TEST_F(Ads, CoinsForAdsPaysFiftyOnceAndPreparesAFreshAd) {
  coins().UserChoseToWatchAd();
  EXPECT_FALSE(game.host().ads().showing()) << "nothing is shown before the ad has loaded";
  load("test-rewarded-coins-for-ads");
  EXPECT_TRUE(game.logged("HandleRewardedAdLoaded event received"));
  coins().UserChoseToWatchAd();
  ASSERT_TRUE(game.host().ads().showing());
  EXPECT_EQ(game.host().ads().watch(), "");
  game.frames(1);
  EXPECT_TRUE(game.logged("HandleRewardedAdOpening event received"));
  EXPECT_EQ(game.prefs().getInt("Money"), 50);
  EXPECT_EQ(game.object("MoneyTextMenu").text().text(), "50");
  EXPECT_FALSE(game.object("50CoinsForAds").activeSelf());
  EXPECT_TRUE(game.logged("HandleRewardedAdClosed event received"));
  EXPECT_EQ(count(game, "test-rewarded-coins-for-ads"), 2);
  EXPECT_EQ(latest(game, "test-rewarded-coins-for-ads").state, "loading");
}

// Closing before the reward leaves the balance at 0 and the offer visible. The second load
// resolves the replacement ad, because it is now the newest, and watching that one pays the 50.
TEST_F(Ads, AVideoClosedEarlyPaysNothingAndTheNextOneCanBeWatched) {
  load("test-rewarded-coins-for-ads");
  coins().UserChoseToWatchAd();
  EXPECT_EQ(game.host().ads().close(), "");
  game.frames(1);
  EXPECT_EQ(game.prefs().getInt("Money"), 0);
  EXPECT_TRUE(game.object("50CoinsForAds").activeSelf());
  load("test-rewarded-coins-for-ads");
  coins().UserChoseToWatchAd();
  game.host().ads().watch();
  game.frames(1);
  EXPECT_EQ(game.prefs().getInt("Money"), 50);
}

// Both requests are refused before a single frame runs, so each behaviour must log its own
// client's message. A refused ad must also not be shown when the player asks for it.
TEST_F(Ads, FailuresAreLoggedWithTheClientsMessage) {
  auto& ads = game.host().ads();
  ads.resolveLoad(latest(game, "test-rewarded-coins-for-ads").id, false, "No fill");
  ads.resolveLoad(latest(game, "test-interstitial-game-over").id, false, "Network error");
  game.frames(1);
  EXPECT_TRUE(game.logged("HandleRewardedAdFailedToLoad event received with message: No fill"));
  EXPECT_TRUE(game.logged("HandleFailedToReceiveAd event received with message: Network error"));
  coins().UserChoseToWatchAd();
  EXPECT_FALSE(ads.showing());
}

TEST_F(Ads, AShowThatFailsLeavesTheOfferStanding) {
  load("test-rewarded-coins-for-ads");
  // The failure has to be set before the show is requested. A replacement follows a close, not a
  // failed show, so the count stays at 1.
  game.host().ads().setShowFailure("Ad expired");
  coins().UserChoseToWatchAd();
  game.frames(1);
  EXPECT_TRUE(game.logged("HandleRewardedAdFailedToShow event received with message: Ad expired"));
  EXPECT_TRUE(game.object("50CoinsForAds").activeSelf());
  EXPECT_EQ(count(game, "test-rewarded-coins-for-ads"), 1) << "no fresh ad after a failed show";
}

TEST_F(Ads, ChildDirectedFlagIsSetExceptForThePlainVideo) {
  for (const auto& r : game.host().ads().requests()) {
    SCOPED_TRACE(r.placement);
    const bool plain = r.placement == "test-rewarded-game-lost";
    EXPECT_EQ(r.childDirectedSet, !plain);
    EXPECT_EQ(r.childDirected, !plain);
  }
  // Guards the loop above, which would pass without checking anything if no requests had been
  // recorded.
  EXPECT_EQ(game.host().ads().requests().size(), 3u);
}

TEST_F(Ads, TheInterstitialShowsOnlyOnceLoaded) {
  auto& interstitial = game.get<InterstitialAdsManager>("Main Camera");
  interstitial.GameOverAd();
  EXPECT_FALSE(game.host().ads().showing());
  load("test-interstitial-game-over");
  EXPECT_TRUE(game.logged("HandleAdLoaded event received"));
  interstitial.GameOverAd();
  game.frames(1);
  EXPECT_TRUE(game.logged("HandleAdOpened event received"));
  // Leaving the application also ends the ad, so a single call must produce both the leaving and
  // the closed events.
  game.host().ads().leave();
  game.frames(1);
  EXPECT_TRUE(game.logged("HandleAdLeavingApplication event received"));
  EXPECT_TRUE(game.logged("HandleAdClosed event received"));
  EXPECT_EQ(count(game, "test-interstitial-game-over"), 1) << "one interstitial per scene load";
}

TEST_F(Ads, ThePlainVideoGrantsNothingAndIsNotReplaced) {
  load("test-rewarded-game-lost");
  game.get<GameLostRewardedAds>("Main Camera").UserChoseToWatchAd();
  game.host().ads().watch();
  game.frames(1);
  EXPECT_EQ(game.prefs().getInt("Money"), 0);
  EXPECT_EQ(count(game, "test-rewarded-game-lost"), 1);
}

TEST_F(Ads, NotificationsForAdsOfAnUnloadedSceneAreDropped) {
  // The id is taken before the reload, since afterwards the newest ad of this placement belongs to
  // the new scene.
  const int old = latest(game, "test-rewarded-coins-for-ads").id;
  game.engine().loadScene("Game");
  game.frames(1);
  game.host().ads().resolveLoad(old, true, "");
  game.frames(2);
  EXPECT_FALSE(game.logged("HandleRewardedAdLoaded event received"));
  // One ad from the unloaded scene plus one from its reload.
  EXPECT_EQ(count(game, "test-rewarded-coins-for-ads"), 2) << "the reloaded hub prepares its own";
}

}  // namespace
}  // namespace ll::test

namespace ll::test {
namespace {

// The Duck's GameLost reaches the offer through the x2CoinsForAds path, so renaming LostCanvas or
// X2Button here breaks that binding.
const char* kGameOverScene = R"({"scene":"Game","objects":[
  {"name":"Main Camera"},
  {"name":"Duck","behaviours":[{"type":"GameLost","fields":{"x2CoinsForAds":"LostCanvas/X2Button"}}]},
  {"name":"LostCanvas","canvas":{},"children":[{"name":"CoinsLost","text":{"text":"?"}},{"name":"X2Button","image":{}}]}]})";

// Twice the 12 coins of this game is 24, so the total goes from 100 to 124 while CurMoney stays at
// 12. The prefs are written before start, which is why this test builds its own fixture instead of
// using Ads.
TEST(CoinDoubling, AWatchedVideoAddsTwiceTheGamesCoinsAndHidesTheOffer) {
  GameFixture game(kGameOverScene);
  game.prefs().setInt("CurMoney", 12);
  game.prefs().setInt("Money", 100);
  game.start();
  auto& lost = game.get<GameLost>("Duck");
  lost.OnRewardedVideoShow();
  EXPECT_FALSE(game.host().ads().showing()) << "nothing to show before the load";
  game.host().ads().resolveLoad(latest(game, "test-rewarded-game-over").id, true, "");
  game.frames(1);
  lost.OnRewardedVideoShow();
  game.host().ads().watch();
  game.frames(1);
  EXPECT_EQ(game.prefs().getInt("Money"), 124);
  EXPECT_EQ(game.prefs().getInt("CurMoney"), 12);
  EXPECT_EQ(game.object("CoinsLost").text().text(), "24");
  EXPECT_FALSE(game.object("X2Button").activeSelf());
  EXPECT_EQ(count(game, "test-rewarded-game-over"), 2) << "a fresh ad after the close";
  EXPECT_TRUE(latest(game, "test-rewarded-game-over").childDirected);
}

// The real scene's x2 control is bound to every character. The Duck shows at load, so its video is
// prepared too; here the Cat is chosen and the Duck put away before the game.
const char* kTwoCharactersScene = R"({"scene":"Game","objects":[
  {"name":"Main Camera"},
  {"name":"Duck","behaviours":[{"type":"GameLost","fields":{"x2CoinsForAds":"LostCanvas/X2Button"}}]},
  {"name":"Cat","active":false,
   "behaviours":[{"type":"GameLost","fields":{"x2CoinsForAds":"LostCanvas/X2Button"}}]},
  {"name":"LostCanvas","canvas":{},"children":[{"name":"CoinsLost","text":{"text":"?"}},
    {"name":"X2Button","active":false,"button":{"onPress":[
      {"target":"Duck","behaviour":"GameLost","op":"OnRewardedVideoShow"},
      {"target":"Cat","behaviour":"GameLost","op":"OnRewardedVideoShow"}]}}]}]})";

TEST(CoinDoubling, OneGameIsDoubledOnceWhateverTheAdClientDoes) {
  GameFixture game(kTwoCharactersScene);
  game.prefs().setInt("CurMoney", 12);
  game.prefs().setInt("Money", 100);
  game.start();
  // The swap happens after start, so the Duck has already requested its video and the Cat requests
  // one on becoming active. The Cat's is therefore the newest.
  game.object("Duck").setActive(false);
  game.object("Cat").setActive(true);
  game.frames(1);
  // Both videos are made ready, so the inactive Duck cannot stay silent merely because its ad had
  // not loaded.
  for (const StandInAdInfo& ad : game.host().ads().ads()) game.host().ads().resolveLoad(ad.id, true, "");
  game.frames(1);
  ASSERT_EQ(count(game, "test-rewarded-game-over"), 2) << "both characters have met the player";

  game.object("X2Button").setActive(true);
  // One press calls OnRewardedVideoShow on both characters. Only the active Cat may respond; a
  // second show attempt would log the failure checked below.
  game.press("X2Button");
  game.frames(1);
  // showing() gives the id of the ad on screen, which tells the Cat's video from the Duck's.
  EXPECT_EQ(game.host().ads().showing(), latest(game, "test-rewarded-game-over").id) << "the Cat's video";
  EXPECT_FALSE(
      game.logged("HandleRewardedAdFailedToShow event received with message: Another ad is "
                  "already showing"));

  // A client that reports the reward a second time, after the video has closed.
  auto rewardAgain = game.get<GameLost>("Cat").rewardedAd->onUserEarnedReward;
  game.host().ads().watch();
  game.frames(1);
  // Calls the handler copied before the video was watched, because closing an ad prepares a fresh
  // one in its place. Paying again would bring the total to 148 instead of 124.
  rewardAgain(Reward{"coins", 1});
  EXPECT_EQ(game.prefs().getInt("Money"), 124);
  EXPECT_EQ(game.object("CoinsLost").text().text(), "24");
}
}  // namespace
}  // namespace ll::test
