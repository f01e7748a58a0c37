// The three log kinds in the shipped Game scene: each breaks under the weapon and costs a life when it
// reaches the character or the floor, but only "Wood1" scores. The spawners copy only the first log
// template, so the test puts copies of the others into the lanes itself, as a spawner would.
#include <gtest/gtest.h>

#include <ostream>

#include "GameScene.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

constexpr float kLeftX = -16.25f, kMiddleX = -0.85f;
constexpr float kLogY = 34.4f;
constexpr Vec3 kDownTheLane{0, 90, 0};

struct LogKind {
  const char* tag;
  int scores;
  friend std::ostream& operator<<(std::ostream& os, const LogKind& c) { return os << c.tag; }
};

class LogKinds : public ::testing::TestWithParam<LogKind> {
 protected:
  LogKinds() : g(tempDir("logs") + "/prefs") {}

  // Early in a game, long before the spawners' first log comes down to the Duck in the middle lane.
  void SetUp() override {
    g.start();
    g.run("wait 1");
    g.run("press-op StartGame.OnGameStart");
    g.run("wait 0.5");
    g.host().takeSounds();
  }
  Object put(float x, float z) {
    return g.spawn(std::string("templates/") + GetParam().tag, {x, kLogY, z}, kDownTheLane);
  }
  bool life(const char* flag) { return g.run(std::string("field UICanvas Lifes ") + flag)["value"]; }
  int pieces() { return g.inPlay(std::string(GetParam().tag) + "Parts"); }
  Json pref(const char* key) { return g.run(std::string("pref ") + key)["value"]; }
  std::vector<std::string> played() { return g.host().takeSounds().played; }

  GameScene g;
};

TEST_P(LogKinds, BreaksUnderTheWeaponAndScoresOnlyAsTheFirstKind) {
  const LogKind c = GetParam();
  Object log = put(kMiddleX, -16);
  g.run("press-op PlayerCntrl.cntrl2");
  g.run("frames 8");
  EXPECT_FALSE(log.valid()) << "broken and removed";
  EXPECT_EQ(pieces(), 1);
  EXPECT_EQ(played(), (std::vector<std::string>{"PunchAudio", "WoodDestroyAudio"}));
  EXPECT_EQ(pref("CurScore"), c.scores);
  EXPECT_EQ(g.object("Score").text().text(), std::to_string(c.scores));
  EXPECT_EQ(pref("HighScore"), c.scores ? Json(c.scores) : Json(nullptr));
  EXPECT_TRUE(life("life3"));
}

TEST_P(LogKinds, CostsALifeOnTheCharacterAndAnotherOnTheFloor) {
  const LogKind c = GetParam();
  Object atDuck = put(kMiddleX, -20);
  g.run("frames 30");
  EXPECT_FALSE(atDuck.valid());
  EXPECT_FALSE(life("life3"));
  EXPECT_TRUE(life("life2"));
  EXPECT_EQ(pieces(), 1) << "it breaks where it hits the Duck";
  EXPECT_EQ(played(), std::vector<std::string>{"StoneDestroyAudio"});

  Object passing = put(kLeftX, -20);
  for (int frame = 0; frame < 120 && passing.valid(); ++frame) g.run("frames 1");
  EXPECT_FALSE(passing.valid()) << "the floor takes it";
  EXPECT_FALSE(life("life2"));
  EXPECT_TRUE(life("life1"));
  EXPECT_EQ(pref("CurScore"), 0) << c.tag << " hit nothing with the weapon";
}

INSTANTIATE_TEST_SUITE_P(, LogKinds,
                         ::testing::Values(LogKind{"Wood1", 1}, LogKind{"Wood2", 0}, LogKind{"Wood3", 0}),
                         [](const auto& kind) { return std::string(kind.param.tag); });

}  // namespace
}  // namespace ll::test
