// Sign-in once per process, whatever its outcome, and the leaderboard screen.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/GameBehaviours.h"
#include "game/services/GoogleServices.h"
#include "platform/standin/StandInGameServices.h"

namespace ll::test {
namespace {

// Runs a small menu scene against a simulated services client and counts what reaches it: sign-in
// attempts across scene loads, and requests for the leaderboard screen. The sign-in tests reset
// the process-wide state first, since it is not tied to one GameFixture and an earlier test may
// have used up the single attempt.
const char* kMenuScene = R"({"scene":"Game","objects":[
  {"name":"Main Camera","behaviours":[{"type":"GoogleServices"}]},
  {"name":"StartStopGame","behaviours":[{"type":"StartGame"}]}]})";

TEST(SignIn, OncePerProcessAcrossSceneLoads) {
  GameFixture game(kMenuScene);
  game.start();
  game.frames(1);
  EXPECT_EQ(game.host().services().signins(), 1);
  EXPECT_TRUE(game.logged("Удачно вошёл!"));
  for (int load = 0; load < 2; ++load) {
    game.engine().loadScene("Game");
    game.frames(2);
  }
  EXPECT_EQ(game.engine().loads(), 3);
  EXPECT_EQ(game.host().services().signins(), 1);
}

TEST(SignIn, AFailureIsLoggedAndNeverRetried) {
  GameFixture game(kMenuScene);
  game.host().services().setSignInResult(false);
  game.start();
  game.frames(1);
  EXPECT_TRUE(game.logged("Неудачно вошёл!"));
  game.engine().loadScene("Game");
  game.frames(2);
  EXPECT_EQ(game.host().services().signins(), 1);
}

// The flag is the engine's: a second engine in the same process (a server checking games side by side)
// signs in for itself, and neither one's scene loads make the other sign in again.
TEST(SignIn, OncePerEngineWhateverTheOtherEnginesDid) {
  GameFixture first(kMenuScene), second(kMenuScene);
  first.start();
  second.start();
  for (int load = 0; load < 2; ++load) {
    first.engine().loadScene("Game");
    first.frames(2);
  }
  EXPECT_EQ(first.host().services().signins(), 1);
  EXPECT_EQ(second.host().services().signins(), 1);
  EXPECT_EQ(first.engine().processValue("Auth"), 1);
  EXPECT_EQ(second.engine().processValue("Auth"), 1);
}

TEST(Leaderboard, TheButtonAsksTheClientForItsScreen) {
  GameFixture game(kMenuScene);
  game.start();
  game.get<GoogleServices>("Main Camera").LeaderBoardShow();
  EXPECT_EQ(game.host().services().leaderboardShown(), 1);
}

}  // namespace
}  // namespace ll::test
