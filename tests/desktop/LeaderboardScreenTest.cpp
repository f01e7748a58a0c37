// The shared leaderboard screen over a board source the test controls: what it says when the board is
// empty, full, or far from the player, while a score is being checked and while the server is away; its
// tabs, its close control and the player's name typed in place or asked for.
#include "platform/view/LeaderboardScreen.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "desktop/DesktopFixtures.h"
#include "platform/desktop/Screenshot.h"
#include "support/FakeBoards.h"
#include "support/TestSupport.h"

namespace ll {
namespace {

using test::boardOf;
using test::FakeBoards;

// Tests steer the screen through source_, changing its fields and then running an update. screen_
// is declared last, so it is destroyed before the source and looks it was built with.
class LeaderboardScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LeaderboardLooks::load(test::sourcePath("data/leaderboard.json"), looks_), "");
    screen_ = std::make_unique<LeaderboardScreen>(source_, looks_, test::kFakeBoard);
    screen_->setScreen(UiLayout::screenFor(412, 915));
  }
  // Opening is a request by count: the screen reacts to shown having risen, not to its value. The
  // ASSERT ends only this helper, so a test carries on even if the screen stayed closed.
  void open() {
    ++source_.shown;
    screen_->update(0.016);
    ASSERT_TRUE(screen_->shown());
  }
  // Announces new data without asking for the screen to open. Tests that alter source_ while the
  // screen is open call this to have the change picked up.
  void frame() {
    ++source_.changes;
    screen_->update(0.016);
  }
  // Looks among the controls the screen has at this moment, so a control not currently offered is
  // a failure. The failure is not fatal: the origin is returned and the test goes on.
  Vec2 centreOf(const std::string& control) const {
    for (const auto& c : screen_->controls())
      if (c.name == control) return {(c.box.x0 + c.box.x1) / 2, (c.box.y0 + c.box.y1) / 2};
    ADD_FAILURE() << "no control " << control;
    return {};
  }
  std::vector<std::string> ranks() const { return screen_->said("rank"); }

  FakeBoards source_;
  LeaderboardLooks looks_;
  std::unique_ptr<LeaderboardScreen> screen_;
};

TEST_F(LeaderboardScreenTest, OpensWhenTheGameAsksAndAsksForTheShownWindow) {
  // Raises only the change count. Other tests open on their very first update, so what matters is
  // a rise in shown since the screen was built in SetUp.
  frame();
  EXPECT_FALSE(screen_->shown()) << "a count from before the screen existed opens nothing";
  open();
  EXPECT_EQ(source_.asked, std::vector<LeaderboardWindow>{LeaderboardWindow::kAll});
  // The source has no board for this window but is reachable, so the screen says it is loading;
  // with the server away the same gap reads as unreached.
  EXPECT_EQ(screen_->said("empty"), std::vector<std::string>{looks_.texts.loading}) << "nothing seen yet";
  screen_->press(centreOf("Day"));
  EXPECT_EQ(screen_->window(), LeaderboardWindow::kDay);
  screen_->key(KeyAction::Lane3);  // right: the next tab
  EXPECT_EQ(screen_->window(), LeaderboardWindow::kWeek);
  // One request for each window as it comes into view, in order and without repeats.
  EXPECT_EQ(source_.asked, (std::vector<LeaderboardWindow>{LeaderboardWindow::kAll, LeaderboardWindow::kDay,
                                                           LeaderboardWindow::kWeek}));
  // The return value says whether the screen took the press. It must be true even off the
  // controls, or the press would reach the game underneath.
  EXPECT_TRUE(screen_->press({1, 1})) << "a press off its controls stays with the screen";
  EXPECT_TRUE(screen_->shown());
  screen_->press(centreOf("Close"));
  EXPECT_FALSE(screen_->shown());
  EXPECT_FALSE(screen_->key(KeyAction::Back)) << "closed: keys go to the game again";
}

TEST_F(LeaderboardScreenTest, AnEmptyBoardSaysSo) {
  source_.boards[LeaderboardWindow::kAll] = boardOf(0, 0);
  open();
  EXPECT_EQ(screen_->said("empty"), std::vector<std::string>{looks_.texts.empty});
  EXPECT_TRUE(ranks().empty());
  EXPECT_TRUE(screen_->said("status").empty()) << "online: no offline mark";
}

// Each case: players on the board, the player's rank, and the ranks shown in order.
TEST_F(LeaderboardScreenTest, TheTopTenAndThePlayersPlace) {
  // The rule is the first ten, plus the player with one neighbour on each side. Rank 11 adds 11
  // and 12, which join the top ten without a gap; rank 25 of 40 adds 24 to 26 after a gap; rank 25
  // of 25 has nobody below. A rank of 0 means the player is not on the board.
  const struct {
    int players, mine;
    std::vector<std::string> shown;
    bool gap;
  } cases[] = {
      {3, 0, {"1.", "2.", "3."}, false},                                              // a short board
      {40, 4, {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."}, false},  // in the top
      {40, 11, {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10.", "11.", "12."}, false},
      {40, 25, {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10.", "24.", "25.", "26."}, true},
      {25, 25, {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10.", "24.", "25."}, true},  // last
  };
  for (const auto& c : cases) {
    source_.boards[LeaderboardWindow::kAll] = boardOf(c.players, c.mine);
    // The screen is still open from the case before; raising the count again also brings in the
    // new board.
    open();
    const std::string where = std::to_string(c.players) + " players, mine " + std::to_string(c.mine);
    EXPECT_EQ(ranks(), c.shown) << where;
    EXPECT_EQ(screen_->said("more").size(), c.gap ? 1u : 0u) << where;
    const auto rows = screen_->said("row");
    // A player within the top ten, or next to it, falls in both parts of the list and must not be
    // listed twice.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Me"), c.mine ? 1 : 0) << where << ": the player once";
  }
}

TEST_F(LeaderboardScreenTest, AScoreBeingCheckedAndTheServerAwayAreShownOverTheLastBoard) {
  source_.boards[LeaderboardWindow::kAll] = boardOf(5, 2);
  // Three scores of which one qualifies: the second is rejected and the third belongs to another
  // board, so only 1250 is announced.
  source_.checking = {{test::kFakeBoard, 1250, PendingScore::State::kChecking, ""},
                      {test::kFakeBoard, 1400, PendingScore::State::kRejected, "differs"},
                      {"another-board", 5000, PendingScore::State::kChecking, ""}};
  open();
  EXPECT_EQ(screen_->said("checking"), std::vector<std::string>{looks_.texts.checking + " 1250"})
      << "this board's, and not a rejected one";
  source_.away = true;
  source_.checking.clear();
  // Without this update the screen would go on showing the state from before the server went away.
  frame();
  EXPECT_EQ(screen_->said("status"), std::vector<std::string>{looks_.texts.offline});
  EXPECT_EQ(ranks().size(), 5u) << "the last board seen stays";
  EXPECT_TRUE(screen_->said("checking").empty());
  screen_->press(centreOf("Day"));  // never seen, and no server
  EXPECT_EQ(screen_->said("empty"), std::vector<std::string>{looks_.texts.unreached});
}

TEST_F(LeaderboardScreenTest, TheNameIsTypedInPlaceWithKeys) {
  source_.me = "Ann";
  open();
  EXPECT_EQ(screen_->said("name"), std::vector<std::string>{"Ann"});
  EXPECT_FALSE(screen_->type("x")) << "not typing yet";
  screen_->press(centreOf("Name"));
  ASSERT_TRUE(screen_->typing());
  // Takes the last letter, leaving "An"; the typing below then adds "a Bé" to make "Ana Bé".
  EXPECT_TRUE(screen_->erase());
  // The space also ends the escape: a hex escape takes every hex digit that follows, so a B
  // straight after \x07 would become part of it.
  EXPECT_TRUE(screen_->type("a\x07 Bé"));  // a bell is no character
  screen_->key(KeyAction::Lane1);          // an A typed is not a lane change
  EXPECT_EQ(screen_->window(), LeaderboardWindow::kAll);
  // The bar at the end is the caret the screen draws while typing; the name handed to the source
  // below has none.
  EXPECT_EQ(screen_->said("name"), std::vector<std::string>{"Ana Bé|"});
  screen_->key(KeyAction::Play);
  EXPECT_FALSE(screen_->typing());
  EXPECT_EQ(source_.names, std::vector<std::string>{"Ana Bé"});
  EXPECT_TRUE(screen_->shown()) << "Enter kept the name, not closed the screen";

  screen_->press(centreOf("Name"));
  screen_->type("zzz");
  // While a name is being typed, Back ends only the typing. Outside it, the same key may close the
  // screen.
  screen_->key(KeyAction::Back);
  EXPECT_FALSE(screen_->typing());
  EXPECT_TRUE(screen_->shown());
  EXPECT_EQ(source_.names.size(), 1u) << "Escape forgets what was typed";
}

TEST_F(LeaderboardScreenTest, ATouchScreenAsksForTheNameAndKeepsOnlyAGoodOne) {
  std::vector<std::string> asked;
  // With this callback set, pressing Name hands the current name to the front end instead of
  // starting to type in place; the answer comes back through finishName().
  screen_->setAskName([&](const std::string& current) { asked.push_back(current); });
  source_.me = "";
  open();
  EXPECT_EQ(screen_->said("name"), std::vector<std::string>{looks_.texts.nameUnset});
  screen_->press(centreOf("Name"));
  EXPECT_EQ(asked, std::vector<std::string>{""});
  EXPECT_FALSE(screen_->typing());
  // The screen takes the key although it is not typing itself, so Enter neither closes it nor
  // reaches the game.
  EXPECT_TRUE(screen_->key(KeyAction::Play));
  EXPECT_TRUE(screen_->shown()) << "Enter in the front end's field does not close the screen";
  // Spaces alone count as cancelling, not as a bad name, so no refusal hint may appear either.
  screen_->finishName("   ");
  EXPECT_TRUE(source_.names.empty()) << "cancelled or blank: nothing set";
  // Reads the hints anew on each call, so it follows what the screen says after every attempt.
  const auto refusals = [&] {
    const auto hints = screen_->said("hint");
    return std::count(hints.begin(), hints.end(), looks_.texts.nameRefused);
  };
  EXPECT_EQ(refusals(), 0);
  screen_->press(centreOf("Name"));
  // 29 characters, over the limit, so nothing may reach the source.
  screen_->finishName("a name far longer than twenty");
  EXPECT_TRUE(source_.names.empty());
  EXPECT_EQ(refusals(), 1) << "a refused name says why";
  screen_->press(centreOf("Name"));
  // Only the outer spaces go. The markup and quotes come through unchanged, since the name is
  // plain text to the screen, and accepting it clears the earlier refusal.
  screen_->finishName("  <b>Bob</b>'; --  ");
  EXPECT_EQ(source_.names, std::vector<std::string>{"<b>Bob</b>'; --"}) << "trimmed, kept as text";
  EXPECT_EQ(screen_->said("name"), std::vector<std::string>{"<b>Bob</b>'; --"});
  EXPECT_EQ(refusals(), 0);
}

// The stand-in's board is this device's alone: its own screen shows it, this one stays closed.
TEST_F(LeaderboardScreenTest, StaysClosedForTheStandIn) {
  source_.world = false;
  // Makes the same request as open(), which cannot be used here because it asserts that the screen
  // appears.
  ++source_.shown;
  frame();
  EXPECT_FALSE(screen_->shown());
}

TEST(LeaderboardLooksFile, AFaultNamesItsKey) {
  const std::string dir = test::tempDir("leaderboard-looks");
  const std::string path = dir + "/leaderboard.json";
  std::ofstream(path) << R"({"texts": {"title": 3, "tilte": "x"}, "rows": {"height": -1},
                            "portrait": {"panel": [1, 2, 0, 4]}})";
  LeaderboardLooks looks;
  const std::string error = LeaderboardLooks::load(path, looks);
  // All four faults must be in the one message: loading goes on past the first, so a single run
  // reports everything there is to correct, the misspelt key included.
  for (const char* key : {"texts.title", "tilte", "rows.height", "portrait.panel"})
    EXPECT_NE(error.find(key), std::string::npos) << key << " in: " << error;
  EXPECT_EQ(LeaderboardLooks::load(dir + "/none.json", looks), "") << "no file: the defaults";
}

// Drawn in a real window (the desktop.xvfb test): the panel and the player's highlighted row where the
// screen placed them, upright on a phone and sideways on a desktop. LL_BOARD_SHOTS=WxH,... draws more
// sizes (a larger Xvfb screen: 1920x1080); the pictures stay in build/<preset>/shots/ to be looked at.
TEST(RenderLeaderboard, ThePanelAndThePlayersRowShowWhereTheScreenPutsThem) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the desktop.xvfb test runs these under Xvfb";
  std::vector<std::pair<int, int>> sizes = {{412, 915}, {1280, 720}};
  if (const char* more = std::getenv("LL_BOARD_SHOTS"))
    for (std::string list = more; !list.empty();) {
      // For "1920x1080,800x600" the comma is at 9: size is "1920x1080", stoi stops at the x and
      // gives 1920, the second call reads 1080, and list becomes "800x600". Without a comma the
      // rest is taken whole and list empties, which ends the loop. Text that is not a number makes
      // stoi throw.
      const size_t comma = list.find(',');
      const std::string size = list.substr(0, comma);
      sizes.emplace_back(std::stoi(size), std::stoi(size.substr(size.find('x') + 1)));
      list = comma == std::string::npos ? "" : list.substr(comma + 1);
    }
  LeaderboardLooks looks;
  ASSERT_EQ(LeaderboardLooks::load(test::sourcePath("data/leaderboard.json"), looks), "");
  FakeBoards source;
  source.boards[LeaderboardWindow::kAll] = boardOf(300, 42);
  source.checking = {{test::kFakeBoard, 1250, PendingScore::State::kChecking, ""}};
  source.me = "Me";
  for (auto [w, h] : sizes) {
    test::GlWindow window(w, h);
    ASSERT_TRUE(window.ok()) << "no OpenGL ES 3.0 window";
    // Must come after the window: init needs its context current, and destruction runs in reverse,
    // so the renderer goes while that context still exists.
    UiRenderer ui;
    ASSERT_EQ(ui.init(LL_FONT_ATLAS), "");
    LeaderboardScreen screen(source, looks, test::kFakeBoard);
    const UiScreen layout = UiLayout::screenFor(window.width(), window.height(), true);
    screen.setScreen(layout);
    ++source.shown;
    screen.update(0);
    glClearColor(0.2f, 0.6f, 0.3f, 1);  // a green game behind
    glClear(GL_COLOR_BUFFER_BIT);
    ui.begin(layout, window.width(), window.height());
    screen.draw(ui);
    ui.end();
    const std::string name = "leaderboard-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    std::filesystem::create_directories(LL_BINARY_DIR "/shots");
    const std::string path = LL_BINARY_DIR "/shots/" + name;
    // Taken before the swap, because the back buffer's contents are undefined afterwards.
    ASSERT_EQ(Screenshot::save(path, window.width(), window.height()), "");
    window.swap();
    int iw = 0, ih = 0, channels = 0;
    // The 3 asks for RGB whatever the file holds, which the three-byte step in share relies on.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path.c_str(), &iw, &ih, &channels, 3),
                                                           stbi_image_free);
    ASSERT_TRUE(pixels) << path;
    // The share of a reference box's pixels near a colour.
    const auto share = [&](const UiBox& box, Color c) {
      int hits = 0, total = 0;
      // Boxes count y upwards from the bottom and image rows downwards from the top, so y1 gives
      // the first row. With height 1000 and scale 0.5, a box from 100 to 300 covers rows 350 to
      // 449.
      for (int y = static_cast<int>((layout.height - box.y1) * layout.scale);
           y < (layout.height - box.y0) * layout.scale; ++y)
        for (int x = static_cast<int>(box.x0 * layout.scale); x < box.x1 * layout.scale; ++x, ++total) {
          // Pixels outside the picture are skipped as hits but still counted in total, so a box
          // lying partly off the screen scores lower.
          if (x < 0 || y < 0 || x >= iw || y >= ih) continue;
          const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * iw + x) * 3;
          // The tolerance of 0.06 is about 15 of 255 levels in each channel.
          hits += std::abs(p[0] / 255.0f - c.r) < 0.06f && std::abs(p[1] / 255.0f - c.g) < 0.06f &&
                  std::abs(p[2] / 255.0f - c.b) < 0.06f;
        }
      return total ? static_cast<double>(hits) / total : 0;
    };
    const auto& shapes = screen.shapes();
    // Exact comparison works as long as the screen copies the colour from looks unaltered. The
    // first shape in that colour is taken as the player's row.
    auto mine = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) {
      return s.color.r == looks.colors.rowMe.r && s.color.g == looks.colors.rowMe.g &&
             s.color.b == looks.colors.rowMe.b;
    });
    ASSERT_NE(mine, shapes.end());
    // Half is enough, because the row's text covers some of its background.
    EXPECT_GT(share(mine->box, looks.colors.rowMe), 0.5)
        << name << ": the player's row is drawn in its colour";
    // Relies on the panel being the second shape the screen lists; adding one ahead of it breaks
    // this check. The threshold is low because rows, tabs and text cover much of the panel.
    EXPECT_GT(share(shapes[1].box, looks.colors.panel), 0.3) << name << ": the panel";
    EXPECT_LT(share(mine->box, looks.colors.panel), 0.1)
        << name << ": the row lies on the panel, not under it";
  }
}

}  // namespace
}  // namespace ll
