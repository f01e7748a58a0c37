// What the page's screen reader hears on the real game: the menu, the help card of a first game, play,
// the pause screen and the game over with its score, each once as it appears; and the list's faults.
#include "platform/view/ScreenNarration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/GameBehaviours.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TestSupport.h"

namespace ll {
namespace {

class ScreenNarrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameBehaviours();
    HeadlessDesc desc;
    desc.scenePath = test::sourcePath("data/scenes/Game.json");
    desc.prefsPath = test::tempDir("narration") + "/prefs";
    host_ = std::make_unique<HeadlessRunner>(desc);
    SceneLoadResult loaded = host_->load();
    ASSERT_TRUE(loaded.ok) << loaded.message();
    std::vector<ScreenNarration::Screen> screens;
    ASSERT_EQ(ScreenNarration::load(ScreenNarration::besideScene(desc.scenePath), screens), "");
    narration_ = std::make_unique<ScreenNarration>(std::move(screens));
  }

  Engine& engine() { return host_->engine(); }
  // Everything said over that many frames, one line each.
  std::string heard(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
      host_->frames(1);
      if (std::string said = narration_->update(engine().world()); !said.empty()) out += said + "\n";
    }
    return out;
  }
  // Frames until something said starts so (its words in last_); what was said before it.
  std::string until(const std::string& start) {
    std::string before;
    for (int i = 0; i < 60 * 180; ++i) {
      host_->frames(1);
      std::string said = narration_->update(engine().world());
      if (said.rfind(start, 0) == 0) {
        last_ = said;
        return before;
      }
      if (!said.empty()) before += said + "\n";
    }
    ADD_FAILURE() << "never said \"" << start << "\", only: " << before;
    return before;
  }
  void press(const std::string& name) {
    ObjectId button = engine().find(name);
    ASSERT_FALSE(button.none()) << name << " is shown";
    engine().press(button);
  }

  std::unique_ptr<HeadlessRunner> host_;
  std::unique_ptr<ScreenNarration> narration_;
  std::string last_;
};

TEST_F(ScreenNarrationTest, EachScreenIsToldOnceAsItAppearsAndGameOverGivesTheScore) {
  const std::string playing = "Playing. Tap the left, middle or right lane.\n";
  EXPECT_EQ(heard(120), "Menu. Play is at the bottom of the screen.\n");
  press("PlayButton");
  // The first game's help card comes once the camera has landed.
  EXPECT_EQ(until("How to play:"), playing);
  press("GotItButton");
  EXPECT_EQ(heard(60), playing);
  press("PauseButton");
  EXPECT_EQ(heard(60), "Paused.\n");
  press("ResumeButton");
  EXPECT_EQ(heard(60), playing);
  // Nobody plays, so the score stays where it is put, and the lives run out.
  host_->prefs().setInt("CurScore", 1234);
  EXPECT_EQ(until("Game over."), "");
  EXPECT_EQ(last_, "Game over. Score 1234.");
  EXPECT_EQ(heard(120), "") << "nothing more while the card stays";
}

TEST(ScreenNarrationFile, AMissingListSaysNothingAndABrokenOneSaysWhy) {
  std::vector<ScreenNarration::Screen> screens{{"Kept", "kept"}};
  const std::string dir = test::tempDir("narration-file");
  EXPECT_EQ(ScreenNarration::load(dir + "/none.json", screens), "");
  EXPECT_EQ(screens.size(), 1u) << "nothing read, nothing changed";
  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case& c :
       {Case{"{\"screens\": {}}", "must be a list"}, Case{"[1]", "must be a list"},
        Case{"{\"screens\": [{\"object\": \"A\"}]}", "each is"}, Case{"{\"screens\": [", ""}}) {
    std::ofstream(dir + "/bad.json") << c.text;
    const std::string error = ScreenNarration::load(dir + "/bad.json", screens);
    EXPECT_NE(error.find("bad.json: "), std::string::npos) << c.text << " -> " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(screens.size(), 1u) << c.text;
  }
}

}  // namespace
}  // namespace ll
