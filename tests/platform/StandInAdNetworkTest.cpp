// The simulated ad network: loads decided by script, by auto mode or by a worker thread; shows,
// watches and closes; recorded requests; and ads or owners that go away while notifications are due.
#include "platform/standin/StandInAdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NotificationHarness.h"

namespace ll::test {
namespace {

// Writes every notification of one ad into a list, as "loaded", "failedToLoad:MESSAGE" and so on.
struct Journal {
  // All hooked ads write into this one list, in the order their handlers run. The handlers hold a
  // pointer to the journal, so it must stay in place for as long as a hooked ad can still notify.
  std::vector<std::string> lines;
  void hook(RewardedAd& ad) {
    ad.onLoaded = [this] { lines.push_back("loaded"); };
    ad.onFailedToLoad = [this](const std::string& m) { lines.push_back("failedToLoad:" + m); };
    ad.onOpening = [this] { lines.push_back("opening"); };
    ad.onFailedToShow = [this](const std::string& m) { lines.push_back("failedToShow:" + m); };
    ad.onUserEarnedReward = [this](const Reward& r) {
      // The cast drops any fraction, so a reward of 10 coins reads "reward:coins:10".
      lines.push_back("reward:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
    };
    ad.onClosed = [this] { lines.push_back("closed"); };
  }
  void hook(InterstitialAd& ad) {
    ad.onLoaded = [this] { lines.push_back("loaded"); };
    ad.onFailedToLoad = [this](const std::string& m) { lines.push_back("failedToLoad:" + m); };
    // Written as "opening", the word used for a rewarded ad's onOpening, so that one expected list
    // serves both kinds of ad.
    ad.onOpened = [this] { lines.push_back("opening"); };
    ad.onClosed = [this] { lines.push_back("closed"); };
    ad.onLeavingApplication = [this] { lines.push_back("leaving"); };
  }
  // Empties the list as it returns it, so each check sees just what arrived since the one before.
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

AdRequest childDirected() {
  return AdRequest().tagForChildDirectedTreatment(true);
}

class StandInAdNetworkTest : public ::testing::Test {
 protected:
  // Connected before any ad is created, so that notifications wait in the harness's queue and run
  // only when a test calls h.deliver().
  StandInAdNetworkTest() { ads.connect(h.queue); }

  std::unique_ptr<RewardedAd> rewarded(BehaviourId owner = {1, 1}) {
    auto ad = ads.createRewarded("coins", owner);
    journal.hook(*ad);
    return ad;
  }
  std::unique_ptr<InterstitialAd> interstitial(BehaviourId owner = {1, 1}) {
    auto ad = ads.createInterstitial("over", owner);
    journal.hook(*ad);
    return ad;
  }
  // Ids count from 1 in order of creation, so ad 1 sits at index 0. Destroyed ads keep their entry
  // with exists turned false, which is why an id stays a valid index. An id outside the list makes
  // at() throw.
  StandInAdInfo info(int id) const { return ads.ads().at(static_cast<size_t>(id - 1)); }
  // A rewarded ad loaded and delivered, its journal emptied.
  std::unique_ptr<RewardedAd> loadedRewarded() {
    auto ad = rewarded();
    ad->load(childDirected());
    // The newest ad's id equals the number of ads created so far. An empty answer from
    // resolveLoad() means it was accepted; a refusal is returned as text.
    EXPECT_EQ(ads.resolveLoad(static_cast<int>(ads.ads().size()), true, ""), "");
    h.deliver();
    // Drops the "loaded" line, and with it whatever ads made earlier had left in the shared
    // journal.
    journal.take();
    return ad;
  }

  // Declared before the network, so destroyed after it: the network goes on posting to h.queue
  // once connected. Ads live in the test bodies and are gone before any of these members.
  NotificationHarness h;
  StandInAdNetwork ads;
  Journal journal;
};

TEST_F(StandInAdNetworkTest, ScriptedLoadNotifiesOnTheDeliveryAfterItIsResolved) {
  struct Case {
    bool interstitial, ok;
    std::string line, state;
  };
  // "Timeout" is handed over in all four cases and must show up only where the load fails.
  for (const Case& c :
       {Case{false, true, "loaded", "loaded"}, Case{false, false, "failedToLoad:Timeout", "failed"},
        Case{true, true, "loaded", "loaded"}, Case{true, false, "failedToLoad:Timeout", "failed"}}) {
    SCOPED_TRACE(c.line + (c.interstitial ? " interstitial" : " rewarded"));
    std::unique_ptr<RewardedAd> r;
    std::unique_ptr<InterstitialAd> i;
    if (c.interstitial) {
      // The game hooks an interstitial's handlers only after loading it.
      i = ads.createInterstitial("over", h.owner(1));
      i->load(childDirected());
      journal.hook(*i);
    } else {
      r = rewarded();
      r->load(childDirected());
    }
    const int id = static_cast<int>(ads.ads().size());
    EXPECT_EQ(info(id).state, "loading");
    // A delivery with the load still undecided. It must not settle anything: outside auto mode a
    // load waits for resolveLoad(), however many deliveries pass.
    h.deliver();
    EXPECT_EQ(ads.resolveLoad(id, c.ok, "Timeout"), "");
    EXPECT_TRUE(journal.lines.empty()) << "nothing runs inside the call";
    // deliver() returns how many notifications it ran, so 1 also rules out a second one for the
    // same load.
    EXPECT_EQ(h.deliver(), 1u);
    EXPECT_EQ(journal.take(), Lines{c.line});
    EXPECT_EQ(info(id).state, c.state);
    EXPECT_EQ(c.interstitial ? i->isLoaded() : r->isLoaded(), c.ok);
  }
}

TEST_F(StandInAdNetworkTest, ResolvingWhatIsNotAPendingLoadIsRefusedInWords) {
  auto ad = rewarded();
  EXPECT_NE(ads.resolveLoad(1, true, ""), "") << "never loaded";
  ad->load(childDirected());
  EXPECT_EQ(ads.resolveLoad(1, true, ""), "");
  // The decision falls in the resolveLoad() call, not at the delivery, so a second answer is
  // refused even while the first still waits in the queue.
  EXPECT_NE(ads.resolveLoad(1, false, "late"), "") << "already decided";
  h.deliver();
  EXPECT_NE(ads.resolveLoad(1, true, ""), "") << "already loaded";
  // Only ad 1 exists. The ids 2, 0 and -3 lie on both sides of the valid range, so both ends need
  // a check before an id becomes an index.
  EXPECT_NE(ads.resolveLoad(2, true, ""), "");
  EXPECT_NE(ads.resolveLoad(0, true, ""), "");
  EXPECT_NE(ads.resolveLoad(-3, true, ""), "");
  // A refused call must post nothing: after this further delivery the journal still holds the
  // single "loaded" of the accepted one.
  h.deliver();
  EXPECT_EQ(journal.take(), Lines{"loaded"});
}

TEST_F(StandInAdNetworkTest, AutoModeFillsEveryLoadOnTheNextDelivery) {
  auto waiting = rewarded();
  waiting->load(childDirected());
  // Switching on covers the load already waiting as well as later ones, hence two notifications in
  // the next delivery.
  ads.setAuto(true);
  auto fresh = interstitial();
  fresh->load(childDirected());
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_FALSE(fresh->isLoaded()) << "not loaded inside the load call";
  EXPECT_EQ(h.deliver(), 2u);
  EXPECT_EQ(journal.take(), (Lines{"loaded", "loaded"})) << "the load already waiting is decided too";
  EXPECT_TRUE(waiting->isLoaded());
  EXPECT_TRUE(fresh->isLoaded());
  EXPECT_NE(ads.resolveLoad(2, false, "x"), "");

  // Turning the mode off returns to scripted loads: ad 3 is still loading after a delivery.
  ads.setAuto(false);
  auto manual = rewarded();
  manual->load(childDirected());
  h.deliver();
  EXPECT_EQ(info(3).state, "loading");
}

TEST(StandInAdNetwork, AutoModeWithoutFillFailsWithTheConfiguredMessage) {
  NotificationHarness h;
  StandInAdNetwork::Options options;
  options.autoFill = true;
  // With a rate of 0 no load is filled, so the outcome does not depend on chance.
  options.fillRate = 0;
  options.failMessage = "Network unreachable";
  StandInAdNetwork ads(options);
  ads.connect(h.queue);
  auto ad = ads.createRewarded("coins", h.owner(1));
  std::string failure;
  ad->onFailedToLoad = [&](const std::string& m) { failure = m; };
  ad->load({});
  h.deliver();
  EXPECT_EQ(failure, "Network unreachable");
  EXPECT_EQ(ads.ads().at(0).state, "failed");
}

TEST_F(StandInAdNetworkTest, EndingAShowNotifiesAsTheAdKindAndTheWayItEndedSay) {
  struct Case {
    bool interstitial;
    // A member pointer, so that one loop body can end the show by watch(), close() or leave().
    std::string (StandInAdNetwork::*end)();
    Lines after;
  };
  // The same watch() earns a reward on a rewarded ad and only closes an interstitial. The reward
  // has to come before "closed", because a closed handler may destroy its ad.
  const Case cases[] = {
      {false, &StandInAdNetwork::watch, {"reward:coins:10", "closed"}},
      {false, &StandInAdNetwork::close, {"closed"}},
      {true, &StandInAdNetwork::watch, {"closed"}},
      {true, &StandInAdNetwork::leave, {"leaving", "closed"}},
  };
  ads.setAuto(true);
  // All four passes share one network, so each show also depends on the pass before having given
  // up the screen.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.after) + (c.interstitial ? " interstitial" : " rewarded"));
    std::unique_ptr<RewardedAd> r;
    std::unique_ptr<InterstitialAd> i;
    if (c.interstitial) {
      i = interstitial();
      i->load(childDirected());
    } else {
      r = rewarded();
      r->load(childDirected());
    }
    const int id = static_cast<int>(ads.ads().size());
    h.deliver();
    journal.take();

    c.interstitial ? i->show() : r->show();
    // showing() and the state change inside show() itself; only the "opening" notification waits
    // for the delivery. Ending the show below works the same way.
    EXPECT_EQ(ads.showing(), id);
    EXPECT_EQ(info(id).state, "showing");
    EXPECT_TRUE(journal.lines.empty());
    h.deliver();
    EXPECT_EQ(journal.take(), Lines{"opening"});

    EXPECT_EQ((ads.*c.end)(), "");
    EXPECT_EQ(ads.showing(), std::nullopt);
    EXPECT_EQ(info(id).state, "closed");
    EXPECT_TRUE(journal.lines.empty());
    h.deliver();
    EXPECT_EQ(journal.take(), c.after);
    // Ending a show a second time is refused, so a repeated command cannot earn a second reward.
    EXPECT_NE((ads.*c.end)(), "") << "nothing is showing any more";
  }
}

TEST_F(StandInAdNetworkTest, AShowFailureKeepsTheAdLoadedUntilItIsSwitchedOff) {
  auto ad = loadedRewarded();
  ads.setShowFailure("Internal error");
  ad->show();
  h.deliver();
  EXPECT_EQ(journal.take(), Lines{"failedToShow:Internal error"});
  EXPECT_EQ(ads.showing(), std::nullopt);
  // A failed show does not use up the ad, so the second show() below succeeds without another
  // load.
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_NE(ads.watch(), "");

  // nullopt switches the failure off; until then it applies to show() calls.
  ads.setShowFailure(std::nullopt);
  ad->show();
  h.deliver();
  EXPECT_EQ(journal.take(), Lines{"opening"});
}

TEST_F(StandInAdNetworkTest, AnAdThatCannotShowSaysWhy) {
  auto first = loadedRewarded();
  auto second = loadedRewarded();
  // Ids follow creation: first is 1, second 2, and this one 3, whose load is never resolved.
  auto unloaded = rewarded();
  unloaded->load(childDirected());
  // The refusal of an ad still loading must leave the screen free, or the show of the first ad on
  // the next line would fail too.
  unloaded->show();
  first->show();
  second->show();
  h.deliver();
  // An assertion that stops the test, since the lines below index the list.
  ASSERT_EQ(journal.lines.size(), 3u);
  // rfind() with position 0 can match only at the start, so this is a prefix test that leaves the
  // reason's wording open.
  EXPECT_EQ(journal.lines[0].rfind("failedToShow:", 0), 0u) << journal.lines[0];
  EXPECT_EQ(journal.lines[1], "opening");
  EXPECT_EQ(journal.lines[2].rfind("failedToShow:", 0), 0u) << "only one ad takes the screen";
  EXPECT_EQ(ads.showing(), 1);
}

TEST_F(StandInAdNetworkTest, RecordsEveryRequestWithItsChildDirectedFlag) {
  auto menu = rewarded();
  auto over = interstitial();
  auto lost = rewarded();
  menu->load(childDirected());
  // An explicit false is not the same as no tag at all, which the next line sends.
  // childDirectedSet is what tells them apart, as childDirected is false in both.
  over->load(AdRequest().tagForChildDirectedTreatment(false));
  lost->load(AdRequest());
  // A second load of ad 1 while its first is still pending. Requests are logged per call and not
  // per ad, so three ads give four entries.
  menu->load(childDirected());

  const auto requests = ads.requests();
  ASSERT_EQ(requests.size(), 4u);
  struct Expected {
    int id;
    std::string placement;
    bool set, on;
  };
  const Expected expected[] = {{1, "coins", true, true},
                               {2, "over", true, false},
                               {3, "coins", false, false},
                               {1, "coins", true, true}};
  for (size_t k = 0; k < requests.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(requests[k].id, expected[k].id);
    EXPECT_EQ(requests[k].placement, expected[k].placement);
    EXPECT_EQ(requests[k].childDirectedSet, expected[k].set);
    EXPECT_EQ(requests[k].childDirected, expected[k].on);
  }
  // The list of ads carries the flags too. Index 1 is ad 2, tagged false, and index 2 is ad 3, not
  // tagged.
  const auto list = ads.ads();
  EXPECT_EQ(list[1].kind, "interstitial");
  EXPECT_TRUE(list[1].childDirectedSet);
  EXPECT_FALSE(list[1].childDirected);
  EXPECT_FALSE(list[2].childDirectedSet);
}

TEST_F(StandInAdNetworkTest, NotificationsForAGoneOwnerOrAGoneAdAreDropped) {
  const BehaviourId hub = h.owner(1), character = h.owner(2);
  auto ofHub = rewarded(hub);
  auto ofCharacter = rewarded(character);
  ofHub->load(childDirected());
  ofCharacter->load(childDirected());
  // Both loads are decided while owners and ads still exist, so two notifications are already
  // queued when one owner and one ad go away.
  ads.resolveLoad(1, true, "");
  ads.resolveLoad(2, true, "");
  h.end(hub);  // the scene reloaded; the ad object itself was leaked by its owner
  ofCharacter.reset();
  // The two drops happen in different places. The queue discards the one whose owner ended and
  // does not count it; the other has a living owner, so it runs and is counted, but finds its ad
  // gone.
  EXPECT_EQ(h.deliver(), 1u) << "the queue drops the gone owner's notification";
  EXPECT_TRUE(journal.lines.empty()) << "the destroyed ad's notification reaches no handler";
  EXPECT_FALSE(info(2).exists);
  EXPECT_TRUE(info(1).exists);
}

TEST_F(StandInAdNetworkTest, AClosedHandlerMayReplaceItsOwnAd) {
  std::unique_ptr<RewardedAd> ad = loadedRewarded();
  int closes = 0;
  // The assignment destroys the ad whose handler is running, and with it the std::function that
  // holds this lambda. The load() after it still reads the captured reference, so the caller has
  // to keep the handler alive until it returns.
  ad->onClosed = [&] {
    ++closes;
    ad = rewarded();  // the game's closed handler prepares a fresh ad, dropping this one
    ad->load(childDirected());
  };
  ad->show();
  h.deliver();
  ads.close();
  h.deliver();
  // The new ad got its handlers from the journal, not this counter, and is left loading as ad 2.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(info(2).state, "loading");
  EXPECT_FALSE(info(1).exists);
}

// ---- the worker thread

StandInAdNetwork::Options threaded(double latency) {
  StandInAdNetwork::Options options;
  options.threaded = true;
  options.latency = latency;
  return options;
}

TEST(StandInAdNetworkThreaded, LoadsArriveFromTheWorkerAndRunOnTheGameThread) {
  NotificationHarness h;
  StandInAdNetwork ads(threaded(0.01));
  ads.connect(h.queue);
  auto ad = ads.createRewarded("coins", h.owner(1));
  // A default-constructed id equals that of no running thread, so the comparison below also fails
  // if the handler never ran.
  std::thread::id ranOn;
  ad->onLoaded = [&] { ranOn = std::this_thread::get_id(); };
  ad->load({});
  // The worker only posts to the queue. The handler runs inside deliver(), on the thread that
  // calls it.
  ASSERT_TRUE(h.waitForPending());
  EXPECT_EQ(h.deliver(), 1u);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(ad->isLoaded());
}

TEST(StandInAdNetworkThreaded, AnAdDestroyedWhileItsLoadIsPendingIsLeftAlone) {
  NotificationHarness h;
  StandInAdNetwork ads(threaded(0.01));
  ads.connect(h.queue);
  bool called = false;
  for (int k = 0; k < 20; ++k) {  // destroyed before, while and after the worker posts
    auto ad = ads.createRewarded("coins", h.owner(1));
    ad->onLoaded = [&] { called = true; };
    ad->load({});
    // Even passes destroy the ad at once. Odd ones wait k / 2 whole milliseconds first, from 0 at
    // k = 1 to 9 at k = 19, so the destruction falls at different moments of the load.
    if (k % 2) std::this_thread::sleep_for(std::chrono::milliseconds(k / 2));
  }
  // Destroying an ad does not withdraw its load: all 20 notifications must still be posted, and
  // each then finds no ad to call.
  ASSERT_TRUE(h.waitForPending(20));
  EXPECT_EQ(h.deliver(), 20u) << "the owner lives on; the ads do not";
  EXPECT_FALSE(called);
}

TEST(StandInAdNetworkThreaded, ANetworkGoneBeforeItsAdsDropsWhatItWasStillToPost) {
  NotificationHarness h;
  // Declared outside the block so that it outlives the network.
  std::unique_ptr<RewardedAd> ad;
  {
    // The latency is long enough that the load is still waiting when the block ends.
    StandInAdNetwork ads(threaded(60));
    ads.connect(h.queue);
    ad = ads.createRewarded("coins", h.owner(1));
    ad->load({});
  }  // joins the worker without waiting out the latency
  // An ad without its network must take these calls quietly: it posts nothing and never becomes
  // loaded. The zero at the end covers the abandoned load as well.
  ad->load({});
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(h.queue.pending(), 0u);
}

}  // namespace
}  // namespace ll::test
