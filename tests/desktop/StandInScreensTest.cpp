// The simulated advertisement and leaderboard screens: what opens them, what closes them, what a
// watched advertisement earns.
#include "platform/view/StandInScreens.h"

#include <gtest/gtest.h>

#include "engine/NotificationQueue.h"
#include "platform/standin/StandInAdNetwork.h"
#include "platform/standin/StandInGameServices.h"

namespace ll {
namespace {

// Sets up a simulated advertisement that is already showing, with the screens drawn for it, and
// steps them by hand through time, presses and keys. The screens notice a newly opened
// advertisement or leaderboard in update(), so a test updates once before it asks what is shown.
// The advertisement's callbacks are reached through the queue, so deliver() has to run before
// rewards and closes are checked. The toast case builds its own services instead, because it needs
// an achievement unlocked before the screens exist.
struct Ads {
  NotificationQueue queue;
  // The lambda is called on the spot, which lets a member initializer change one field of the
  // options.
  StandInAdNetwork network{[] {
    StandInAdNetwork::Options o;
    o.autoFill = true;
    return o;
  }()};
  StandInGameServices services{StandInGameServices::Options{}};
  // Members are built in the order they are declared, so this one has to follow the network and
  // the services it is given.
  StandInScreens screens{network, services};
  std::unique_ptr<RewardedAd> ad;
  int rewards = 0, closes = 0;

  Ads() {
    network.connect(queue);
    ad = network.createRewarded("placement", BehaviourId{1, 1});
    // Both callbacks hold this, so the object must stay where it was built.
    ad->onUserEarnedReward = [this](const Reward&) { ++rewards; };
    ad->onClosed = [this] { ++closes; };
    ad->load(AdRequest{});
    deliver();
    ad->show();
    deliver();
  }
  // A destructor's body runs before the members go, so the network is disconnected while the queue
  // still exists.
  ~Ads() { network.disconnect(); }
  void deliver() {
    // Every id is accepted, as no world stands behind BehaviourId{1, 1}.
    queue.deliver([](BehaviourId) { return true; });
  }
};

TEST(StandInScreens, AnAdvertisementWatchedToTheEndEarnsItsReward) {
  Ads a;
  a.screens.update(0.1);
  ASSERT_TRUE(a.screens.shown());
  EXPECT_TRUE(a.screens.press({100, 100})) << "the screen takes presses away from the game";
  // Stops at least 0.4 seconds short of the end; the update by 1 below then passes it.
  a.screens.update(StandInScreens::kAdSeconds - 0.5);
  EXPECT_TRUE(a.screens.shown()) << "still counting down";
  a.screens.update(1);
  a.deliver();
  EXPECT_FALSE(a.screens.shown());
  EXPECT_EQ(a.rewards, 1);
  EXPECT_EQ(a.closes, 1);
}

TEST(StandInScreens, ClosingEarlyEarnsNothing) {
  for (bool byKey : {false, true}) {
    Ads a;
    a.screens.update(0.1);
    UiBox close = a.screens.closeBox();
    byKey ? a.screens.key(KeyAction::Back)
          : a.screens.press({(close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2});
    a.deliver();
    EXPECT_FALSE(a.screens.shown()) << byKey;
    EXPECT_EQ(a.rewards, 0) << byKey;
    EXPECT_EQ(a.closes, 1) << byKey;
  }
}

TEST(StandInScreens, TheLeaderboardOpensWhenTheGameAsksAndClosesOnItsControl) {
  Ads a;
  // The fixture starts with an advertisement up, which has to go before the leaderboard can be
  // tested alone.
  a.network.close();
  a.deliver();
  a.screens.update(0.1);
  ASSERT_FALSE(a.screens.shown());
  a.services.showLeaderboard();
  a.screens.update(0.1);
  EXPECT_TRUE(a.screens.shown());
  EXPECT_TRUE(a.screens.press({540, 960})) << "a press elsewhere keeps it open";
  EXPECT_TRUE(a.screens.shown());
  EXPECT_TRUE(a.screens.key(KeyAction::Back));
  EXPECT_FALSE(a.screens.shown());
  EXPECT_FALSE(a.screens.key(KeyAction::Back)) << "closed: keys go to the game again";
}

// A report that unlocks an achievement shows its toast from the next frame for a while, one toast after
// another; what was unlocked before the game started, or is reported again, shows none.
TEST(StandInScreens, AnUnlockedAchievementShowsAToastOnce) {
  constexpr double kFrame = 1.0 / 60;  // an unlock is seen at the next frame
  StandInGameServices services{StandInGameServices::Options{}};
  services.activate();
  services.authenticate(BehaviourId{1, 1}, nullptr);
  const auto& all = StandInScreens::achievements();
  // Guards the indices used below, which go up to 4.
  ASSERT_EQ(all.size(), 5u);
  services.reportProgress(BehaviourId{1, 1}, all[0].id, 100, nullptr);
  StandInAdNetwork network{StandInAdNetwork::Options{}};
  StandInScreens screens{network, services};
  screens.update(kFrame);
  EXPECT_EQ(screens.toast(), nullptr) << "unlocked before this game";

  services.reportProgress(BehaviourId{1, 1}, all[3].id, 50, nullptr);
  screens.update(kFrame);
  EXPECT_EQ(screens.toast(), nullptr) << "halfway is not unlocked";
  services.reportProgress(BehaviourId{1, 1}, all[3].id, 100, nullptr);
  // Two unlocks fall within one frame, so their toasts have to queue in the order reported.
  services.reportProgress(BehaviourId{1, 1}, all[4].id, 100, nullptr);
  screens.update(kFrame);
  ASSERT_NE(screens.toast(), nullptr);
  EXPECT_STREQ(screens.toast(), all[3].title);
  EXPECT_FALSE(screens.shown()) << "a toast takes no presses";
  services.reportProgress(BehaviourId{1, 1}, all[3].id, 100, nullptr);
  // One full toast time ends the first toast and brings up the second in the same update.
  screens.update(StandInScreens::kToastSeconds);
  ASSERT_NE(screens.toast(), nullptr);
  EXPECT_STREQ(screens.toast(), all[4].title) << "the next one's turn";
  screens.update(StandInScreens::kToastSeconds);
  EXPECT_EQ(screens.toast(), nullptr) << "reported again: no second toast";
}

}  // namespace
}  // namespace ll
