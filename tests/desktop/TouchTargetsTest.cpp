// The Game scene's controls on phones, tablets and laptops: every control shown on each screen is big
// enough for a thumb (48 dp, or 44 CSS pixels in the page, in its smaller side), inside the safe area,
// clear of every other control, and the in-game display's pills and icons do not run into each other;
// on wide desktop windows too. The text of every label, measured as the font atlas draws it, stays clear
// of the other labels' and inside the image it sits on, off the images it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameBehaviours.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/view/LeaderboardScreen.h"
#include "platform/view/Looks.h"
#include "platform/view/TextLayout.h"
#include "platform/view/UiLayout.h"
#include "support/FakeBoards.h"
#include "support/TestSupport.h"

namespace ll {
namespace {

constexpr float kMinDp = 48;   // a thumb on Android
constexpr float kMinCss = 44;  // a thumb in a browser page

struct Shown {
  ObjectId id;
  std::string name;
  UiBox box;
};

bool overlap(const UiBox& a, const UiBox& b) {
  return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
}
bool inside(const UiBox& inner, const UiBox& outer) {
  return inner.x0 >= outer.x0 - 0.5f && inner.y0 >= outer.y0 - 0.5f && inner.x1 <= outer.x1 + 0.5f &&
         inner.y1 <= outer.y1 + 0.5f;
}

class TouchTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    registerGameBehaviours();
    HeadlessDesc desc;
    desc.scenePath = test::sourcePath("data/scenes/Game.json");
    desc.prefsPath = test::tempDir("touch") + "/prefs";
    runner_ = std::make_unique<HeadlessRunner>(desc);
    SceneLoadResult loaded = runner_->load();
    ASSERT_TRUE(loaded.ok) << loaded.message();
    runner_->frames(120);  // the fade from black is over
    layout_.setScreen(UiLayout::screenFor(412, 915));
    ASSERT_EQ(font_.load(LL_FONT_ATLAS), "");
    Looks looks;
    ASSERT_EQ(Looks::load(Looks::besideScene(desc.scenePath), looks), "");
    band_ = looks.replay.band;
  }

  Engine& engine() { return runner_->engine(); }
  void press(const std::string& name) {
    ObjectId button = engine().find(name);
    ASSERT_FALSE(button.none()) << name << " is shown";
    engine().press(button);
    runner_->frames(90);
  }
  void show(const std::string& name) {
    for (ObjectId id : engine().world().objectsInOrder())
      if (engine().world().node(id).name == name) engine().setActive(id, true);
    runner_->frames(1);
  }

  // What the screen shows now: the buttons a press can reach, and the topmost images of the display (an
  // image whose parent has none) that no dimmed screen covers.
  void collect(std::vector<Shown>& buttons, std::vector<Shown>& pills, std::vector<Shown>& texts) {
    const World& world = engine().world();
    const UiBox screen = layout_.screen().box();
    layout_.visit(world, [&](const UiItem& item) {
      const Node& n = *item.node;
      if (n.text && !n.text->text.empty() && n.text->color.a * n.text->alpha > 0.01f) {
        const TextData& t = *n.text;
        text_.layout(font_, item.box, t.text, t.size * item.scale,
                     t.align == "left" ? TextAlign::Left
                                       : (t.align == "right" ? TextAlign::Right : TextAlign::Center));
        texts.push_back({item.id, n.name + " \"" + t.text + "\"", text_.extent(font_)});
      }
      const Vec2 centre{(item.box.x0 + item.box.x1) / 2, (item.box.y0 + item.box.y1) / 2};
      if (n.button && layout_.hitTest(world, centre) == item.id)
        buttons.push_back({item.id, n.name, item.box});
      // An opaque image hides the texts drawn before it beneath it (a "FULL" mark over a bonus button).
      if (n.image && n.image->color.a * n.image->alpha > 0.95f)
        std::erase_if(texts,
                      [&](const Shown& t) { return inside(t.box, item.box) && !within(t.id, item.id); });
      const bool topImage = n.image && !n.button && item.button.none() &&
                            !(world.alive(n.parent) && world.node(n.parent).image);
      if (!topImage) return;
      if (!inside(screen, item.box))
        pills.push_back({item.id, n.name, item.box});
      else if (n.image->color.a * n.image->alpha > 0.01f)
        pills.clear(), texts.clear();  // a screen over the display hides what lies below it
    });
  }
  bool within(ObjectId id, ObjectId ancestor) const {
    const World& world = runner_->engine().world();
    for (; world.alive(id); id = world.node(id).parent)
      if (id == ancestor) return true;
    return false;
  }

  // On the 412-dp phone held upright and the page's sizes in CSS pixels (phones both ways up, a tablet, a
  // laptop with keys), then on 4:3 and 21:9 desktop windows (no thumbs there: only the overlaps and the
  // safe area count). A window's pixels here are dp or CSS pixels: the page scales by the device's ratio.
  // The window and the page offer the replay buttons; a replay being shown gives up `band` at the top
  // for its badge, and offers none.
  void expectControlsFit(const std::string& where, float band = 0) {
    eachWindow([&](const std::string& at, float minSide) { expectFit(where + at, minSide); }, band);
  }
  template <class Check>
  void eachWindow(Check&& check, float band = 0) {
    struct Window {
      int w, h;
      float minSide;  // 0: no thumbs
      bool keyboard;
    };
    for (const Window& window :
         {Window{412, 915, kMinDp, false}, Window{390, 844, kMinCss, false}, Window{844, 390, kMinCss, false},
          Window{360, 640, kMinCss, false}, Window{820, 1180, kMinCss, false},
          Window{1280, 800, kMinCss, true}, Window{1440, 1080, 0, true}, Window{2520, 1080, 0, true}}) {
      UiScreen screen = UiLayout::screenFor(window.w, window.h, window.keyboard, window.minSide);
      screen.replays = screen.bestReplay = band == 0;
      screen.safe.y1 -= band;
      layout_.setScreen(screen);
      check(" at " + std::to_string(window.w) + "x" + std::to_string(window.h), window.minSide);
    }
  }

  void expectFit(const std::string& where, float minSide) {
    std::vector<Shown> buttons, pills, texts;
    collect(buttons, pills, texts);
    expectTextsClear(where, texts, pills);
    expectButtonsFit(where, minSide, buttons, pills);
  }

  void expectButtonsFit(const std::string& where, float minSide, const std::vector<Shown>& buttons,
                        const std::vector<Shown>& pills) {
    EXPECT_FALSE(buttons.empty()) << where;
    const float pixelsPerReference = layout_.screen().scale;
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Shown& b = buttons[i];
      const float side = std::min(b.box.width(), b.box.height()) * pixelsPerReference;
      EXPECT_GE(side, minSide - 0.01f) << where << ": " << b.name << " is " << side << " px";
      EXPECT_TRUE(inside(b.box, layout_.screen().safe)) << where << ": " << b.name << " leaves the safe area";
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(overlap(b.box, buttons[j].box))
            << where << ": " << b.name << " overlaps " << buttons[j].name;
      for (const Shown& p : pills)
        if (!within(b.id, p.id)) {
          EXPECT_FALSE(overlap(b.box, p.box)) << where << ": " << b.name << " overlaps " << p.name;
        }
    }
    for (size_t i = 0; i < pills.size(); ++i)
      for (size_t j = i + 1; j < pills.size(); ++j)
        EXPECT_FALSE(overlap(pills[i].box, pills[j].box))
            << where << ": " << pills[i].name << " overlaps " << pills[j].name;
  }

  // The nearest shown ancestor with an image of its own: what the text sits on.
  const Node* backing(ObjectId id) const {
    const World& world = runner_->engine().world();
    for (ObjectId p = world.node(id).parent; world.alive(p); p = world.node(p).parent)
      if (world.node(p).image && world.node(p).image->color.a * world.node(p).image->alpha > 0.01f)
        return &world.node(p);
    return nullptr;
  }
  void expectTextsClear(const std::string& where, const std::vector<Shown>& texts,
                        const std::vector<Shown>& pills) {
    for (size_t i = 0; i < texts.size(); ++i) {
      const Shown& t = texts[i];
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(overlap(t.box, texts[j].box))
            << where << ": " << t.name << " runs into " << texts[j].name;
      for (const Shown& p : pills)
        if (within(t.id, p.id)) {
          EXPECT_TRUE(inside(t.box, p.box)) << where << ": " << t.name << " spills out of " << p.name;
        } else {
          // A text lies wholly on an image (a countdown on its badge) or clear of it, never half over it.
          EXPECT_TRUE(inside(t.box, p.box) || !overlap(t.box, p.box))
              << where << ": " << t.name << " is drawn over the edge of " << p.name;
        }
    }
  }

  // The shared leaderboard screen drawn over the game: its controls as buttons, its rows and panel as the
  // images its texts lie on.
  void expectBoardFits(const std::string& where, float minSide, LeaderboardScreen& board) {
    board.setScreen(layout_.screen());
    std::vector<Shown> buttons, pills, texts;
    ObjectId next{1, 1};
    for (const LeaderboardScreen::Control& c : board.controls()) buttons.push_back({next, c.name, c.box});
    for (const LeaderboardScreen::Label& l : board.labels()) {
      text_.layout(font_, l.box, l.text, l.size, l.align);
      texts.push_back({next, l.role + " \"" + l.text + "\"", text_.extent(font_)});
      const UiBox panel = board.shapes()[1].box;
      EXPECT_TRUE(inside(text_.extent(font_), panel))
          << where << ": " << texts.back().name << " leaves the panel";
      EXPECT_TRUE(inside(text_.extent(font_), l.box))
          << where << ": " << texts.back().name << " leaves its place";
    }
    expectTextsClear(where, texts, pills);
    expectButtonsFit(where, minSide, buttons, pills);
  }

  std::unique_ptr<HeadlessRunner> runner_;
  UiLayout layout_;
  FontAtlas font_;
  TextLayout text_;
  float band_ = 0;  // what a replay being shown takes at the top of the screen
};

TEST_F(TouchTargets, MenuShopAndSettings) {
  runner_->prefs().setInt("Money", 12345);  // a five-digit balance, the widest a player soon has
  runner_->frames(2);
  expectControlsFit("menu");
  expectControlsFit("menu shown as a replay", band_);
  press("ShopButton");
  expectControlsFit("shop");
  press("CharactersButton");
  expectControlsFit("shop's characters");
  press("BackButton");
  press("WeaponsButton");
  press("RightScrollButton");  // the Slicer, with its bonus text
  expectControlsFit("shop's weapons");
  press("BackButton");
  press("ExitButton");
  press("SettingsButton");
  expectControlsFit("settings");
}

TEST_F(TouchTargets, PlayWithEveryIndicatorShownThenPauseAndGameOver) {
  runner_->prefs().setInt("Money", 12345);
  press("PlayButton");
  runner_->frames(240);
  expectControlsFit("the first game's help card");
  press("GotItButton");
  // Every indicator the game can show at once: both timers, and the notices.
  for (const char* name : {"x2BonusImage", "x2BonusTimer", "ImmortalityImage", "ImmortalityTimer"})
    show(name);
  expectControlsFit("play");
  expectControlsFit("play shown as a replay", band_);
  press("PauseButton");
  expectControlsFit("pause");
  press("ResumeButton");
  show("LostCanvas");
  show("x2CoinsForAds");
  expectControlsFit("game over");
  expectControlsFit("game over shown as a replay", band_);
}

// The fullest the shared leaderboard gets: the top ten, the player far below with neighbours, long names,
// a name being typed, scores being checked and the server away.
TEST_F(TouchTargets, TheSharedLeaderboardAtItsFullest) {
  test::FakeBoards source;
  source.boards[LeaderboardWindow::kAll] = test::boardOf(500, 250);
  for (LeaderboardEntry& e : source.boards[LeaderboardWindow::kAll].top) e.name = "WWWWWWWWWWWWWWWWWWWW";
  source.checking = {{test::kFakeBoard, 2147483647, PendingScore::State::kChecking, ""}};
  source.away = true;
  source.me = "Me";
  LeaderboardLooks looks;
  ASSERT_EQ(LeaderboardLooks::load(test::sourcePath("data/leaderboard.json"), looks), "");
  for (bool typing : {false, true}) {
    LeaderboardScreen board(source, looks, test::kFakeBoard);
    ++source.shown;
    board.setScreen(UiLayout::screenFor(412, 915));
    board.update(0);
    if (typing) {
      const LeaderboardScreen::Control& name = board.controls().back();
      board.press({(name.box.x0 + name.box.x1) / 2, (name.box.y0 + name.box.y1) / 2});
      ASSERT_TRUE(board.typing());
      board.type("WWWWWWWWWWWWWWWWWWWW");
    }
    eachWindow([&](const std::string& at, float minSide) {
      expectBoardFits(std::string(typing ? "typing" : "the board") + at, minSide, board);
    });
  }
}

}  // namespace
}  // namespace ll
