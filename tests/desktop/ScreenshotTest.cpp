// The real window on real scenes, driven by scripts as CI drives it: screenshots read back from PNG files
// must show what the scene puts on screen, and a click on a 3D object must reach its behaviour as a tap.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "engine/Engine.h"
#include "engine/save/PrefStore.h"
#include "game/GameBehaviours.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/view/CameraView.h"
#include "platform/view/HudPops.h"
#include "platform/view/KeyControls.h"
#include "platform/view/NoticeScreen.h"
#include "platform/view/NoticeToast.h"
#include "platform/view/PointerInput.h"
#include "platform/view/UiLayout.h"
#include "support/TestSupport.h"

namespace ll {
namespace {

struct Png {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  explicit Png(const std::string& path) {
    int channels = 0;
    pixels.reset(stbi_load(path.c_str(), &width, &height, &channels, 3));
  }
  Color at(int x, int y) const {
    const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  // The screen the picture's window laid its interface out on.
  UiScreen screen() const { return UiLayout::screenFor(width, height, true); }
  // Distinct colours on a coarse grid: a blank frame has one, a flat debug view a handful.
  size_t colours() const {
    std::set<int> seen;
    for (int y = 0; y < height; y += 4)
      for (int x = 0; x < width; x += 4) {
        Color c = at(x, y);
        seen.insert(static_cast<int>(c.r * 15) << 8 | static_cast<int>(c.g * 15) << 4 |
                    static_cast<int>(c.b * 15));
      }
    return seen.size();
  }
  // The share of pixels inside a reference box within `tolerance` of a colour.
  double share(const UiBox& box, Color c, float tolerance) const {
    return count(box, [&](Color p) {
      return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
             std::abs(p.b - c.b) <= tolerance;
    });
  }
  // The share of pixels inside a box that a colour laid over anything at `alpha` can give.
  double blendShare(const UiBox& box, Color c, float alpha, float tolerance) const {
    auto within = [&](float p, float v) {
      return p >= alpha * v - tolerance && p <= alpha * v + 1 - alpha + tolerance;
    };
    return count(box, [&](Color p) { return within(p.r, c.r) && within(p.g, c.g) && within(p.b, c.b); });
  }
  template <class Test>
  double count(const UiBox& box, Test test) const {
    const UiScreen s = screen();
    auto px = [&](float x) { return static_cast<int>(x * s.scale); };
    auto py = [&](float y) { return static_cast<int>((s.height - y) * s.scale); };
    int hits = 0, total = 0;
    for (int y = std::max(py(box.y1), 0); y < std::min(py(box.y0), height); ++y)
      for (int x = std::max(px(box.x0), 0); x < std::min(px(box.x1), width); ++x, ++total) {
        hits += test(at(x, y));
      }
    return total ? static_cast<double>(hits) / total : 0;
  }
};

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the desktop.xvfb test runs these under Xvfb";
    dir_ = test::tempDir("desktop");
    registerGameBehaviours();
  }

  // Opens the window on a scene with a script; the script's screenshots land in the test's folder.
  std::unique_ptr<DesktopApp> open(const std::string& scene, const std::string& script, int width = 0,
                                   int height = 0) {
    DesktopOptions o;
    if (width > 0) {
      o.width = width;
      o.height = height;
    }
    o.scene = scene;
    o.prefs = dir_ + "/prefs";
    o.script = dir_ + "/run.script";
    std::ofstream(o.script) << script;
    auto app = std::make_unique<DesktopApp>(o);
    std::string error = app->open();
    EXPECT_EQ(error, "");
    if (!error.empty()) return nullptr;
    return app;
  }
  std::string shot(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

TEST_F(ScreenshotTest, AClickOnASceneObjectIsATapOnIt) {
  auto app =
      open(test::sourcePath("data/scenes/Prototypes.json"), "wait 0.3\nscreenshot " + shot("p.png") + "\n");
  ASSERT_TRUE(app);
  for (int i = 0; i < 5000 && !std::filesystem::exists(shot("p.png")); ++i) app->frame();
  Png png(shot("p.png"));
  ASSERT_TRUE(png.pixels);
  EXPECT_GT(png.colours(), 30u);

  // Click where the jumper stands: its animator's "jump" flag turns on.
  Engine& engine = app->engine();
  World& world = engine.world();
  ObjectId jumper = engine.find("Jumper");
  ASSERT_FALSE(jumper.none());
  const float w = static_cast<float>(png.width), h = static_cast<float>(png.height);
  CameraView camera = CameraView::of(world, CameraView::findCamera(world), w / h);
  Vec3 ndc = camera.viewProjection().transformPoint(world.worldPosition(jumper));
  float x = (ndc.x * 0.5f + 0.5f) * w;
  float y = (0.5f - ndc.y * 0.5f) * h;
  EXPECT_FALSE(engine.getBool(jumper, "jump"));
  app->input().pointerDown(x, y);
  app->input().pointerUp();
  app->frame();
  EXPECT_TRUE(engine.getBool(jumper, "jump"));
  app->input().pointerDown(2, 2);  // the sky: nothing to tap
  app->input().pointerUp();
  app->frame();
}

// The game: the menu shows; Enter starts a game; the lane buttons stand where the scene puts them with their
// chevrons, and the score label's digits are drawn.
// A damaged save is told to the player in the window, not only in the log, over a game that plays on.
TEST_F(ScreenshotTest, ADamagedSaveIsToldInTheWindow) {
  std::ofstream(dir_ + "/prefs") << "damaged";
  auto app =
      open(test::sourcePath("data/scenes/Game.json"), "wait 1\nscreenshot " + shot("told.png") + "\nquit\n");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->toast().text(),
            "Your saved game was damaged and no good copy was left, so the game starts afresh.");
  EXPECT_EQ(app->run(), 0);
  Png told(shot("told.png"));
  ASSERT_TRUE(told.pixels);
  const UiScreen screen = told.screen();
  const float cx = (screen.safe.x0 + screen.safe.x1) / 2, top = screen.safe.y1;
  const UiBox pill{cx - 300, top - 250, cx + 300, top - 50};
  EXPECT_GT(told.share(pill, {0.12f, 0.13f, 0.2f, 1}, 0.1f), 0.3) << "the notice is drawn at the top";
}

TEST_F(ScreenshotTest, TheGameShowsItsMenuThenAGameInPlay) {
  const std::string scene = test::sourcePath("data/scenes/Game.json");
  if (!std::filesystem::exists(scene)) GTEST_SKIP() << "the Game scene is not there yet";
  auto app = open(scene, "wait 2\nscreenshot " + shot("menu.png") + "\nkey enter\nwait 2\nscreenshot " +
                             shot("play.png") + "\nquit\n");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->run(), 0);

  Png menu(shot("menu.png")), play(shot("play.png"));
  ASSERT_TRUE(menu.pixels);
  ASSERT_TRUE(play.pixels);
  EXPECT_GT(menu.colours(), 40u);
  EXPECT_GT(play.colours(), 40u);

  World& world = app->engine().world();
  UiLayout layout;
  layout.setScreen(play.screen());
  for (KeyAction lane : {KeyAction::Lane1, KeyAction::Lane2, KeyAction::Lane3}) {
    ObjectId button = KeyControls::find(layout, world, lane);
    ASSERT_FALSE(button.none()) << "a lane button is shown in play";
    UiBox box;
    ASSERT_TRUE(layout.boxOf(world, button, box));
    const Node& n = world.node(button);
    ASSERT_TRUE(n.image) << "the lane button has an image";
    const float alpha = n.image->color.a * n.image->alpha;
    EXPECT_GT(play.blendShare(box, n.image->color, alpha, 0.06f), 0.8) << n.name << " tints its place";
    EXPECT_GT(play.share(box, {1, 1, 1, 1}, 0.12f), 0.03) << n.name << "'s chevron is drawn on it";
  }
  ObjectId score = app->engine().find("Score");
  ASSERT_FALSE(score.none());
  const Node& label = world.node(score);
  ASSERT_TRUE(label.text);
  UiBox box;
  ASSERT_TRUE(layout.boxOf(world, score, box));
  double ink = play.share(box, label.text->color, 0.15f);
  EXPECT_GT(ink, 0.02) << "the score label's text is drawn";
  EXPECT_LT(ink, 0.7);
}

// Every shown button below `screen` is drawn where the layout puts it, in its own colour.
void expectButtonsDrawn(const Png& png, World& world, ObjectId screen) {
  UiLayout layout;
  layout.setScreen(png.screen());
  int checked = 0;
  std::vector<ObjectId> stack{screen};
  while (!stack.empty()) {
    ObjectId id = stack.back();
    stack.pop_back();
    const Node& n = world.node(id);
    if (!n.activeInHierarchy) continue;
    for (ObjectId child : n.children) stack.push_back(child);
    UiBox box;
    if (!n.button || !n.image || n.image->shape != "rounded" || !layout.boxOf(world, id, box)) continue;
    const float alpha = n.image->color.a * n.image->alpha;
    EXPECT_GT(png.blendShare(box, n.image->color, alpha, 0.08f), 0.4) << n.name << " is drawn in its place";
    ++checked;
  }
  EXPECT_GT(checked, 1) << world.node(screen).name << " shows its buttons";
}

TEST_F(ScreenshotTest, TheShopTheSettingsAndTheGameOverScreenShow) {
  const std::string scene = test::sourcePath("data/scenes/Game.json");
  struct Screen {
    const char* name;
    std::string steps;  // what a player does before the picture
  } screens[] = {{"ShopCanvas", "press ShopButton\nwait 1"},
                 {"SettingsCanvas", "press SettingsButton\nwait 1"},
                 // the help card read and closed, nobody plays: three logs, the death, game over
                 {"LostCanvas", "key enter\nwait 2.5\nkey enter\nwait 22"}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    const std::string file = shot(std::string(screen.name) + ".png");
    auto app = open(scene, "wait 2\n" + screen.steps + "\nscreenshot " + file + "\nquit\n");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->run(), 0);
    Png png(file);
    ASSERT_TRUE(png.pixels);
    EXPECT_GT(png.colours(), 40u);
    ObjectId shown = app->engine().find(screen.name);
    ASSERT_FALSE(shown.none()) << "the screen is up when the picture is taken";
    expectButtonsDrawn(png, app->engine().world(), shown);
  }
}

// A log struck in the middle lane: a "+1" in the score's colour is drawn where the pop stands.
TEST_F(ScreenshotTest, AStrikeThatBreaksALogShowsItsPointsPopping) {
  auto app = open(test::sourcePath("data/scenes/Game.json"),
                  "wait 1\nkey enter\nwait 3\nkey down\nwait 0.3\nscreenshot " + shot("pop.png") + "\n");
  ASSERT_TRUE(app);
  Engine& engine = app->engine();
  ObjectId lane = engine.find("MiddleLaneButton");
  bool spawned = false;
  for (int i = 0; i < 5000 && !std::filesystem::exists(shot("pop.png")); ++i) {
    app->frame();
    if (lane.none()) lane = engine.find("MiddleLaneButton");
    // The moment the key is pressed, a log lies just ahead of the weapon.
    if (!spawned && !lane.none() && engine.world().node(lane).button->pressed) {
      for (ObjectId id : engine.world().objectsInOrder())
        if (engine.world().path(id) == "templates/Wood1") engine.spawn(id, {-0.85f, 34.4f, -16}, {0, 90, 0});
      spawned = true;
    }
  }
  ASSERT_TRUE(spawned);
  Png png(shot("pop.png"));
  ASSERT_TRUE(png.pixels);
  ASSERT_EQ(app->pops().pops().size(), 1u) << "the strike's points pop up";
  const HudPops::Pop& pop = app->pops().pops().front();
  EXPECT_EQ(pop.text, "+1");
  float size = 1;
  const Vec2 at = HudPops::placeOf(pop, size);
  const float h = 84 * size;
  EXPECT_GT(png.share({at.x - h * 1.2f, at.y - h / 2, at.x + h * 1.2f, at.y + h / 2}, pop.color, 0.12f), 0.04)
      << "the pop is drawn where it stands";
}

// A 16:9 desktop window: the 3D view reaches every edge (no bars), and the display's counters sit in its
// corners rather than in a 9:16 strip in the middle.
TEST_F(ScreenshotTest, AWideWindowIsCoveredToItsEdges) {
  auto app =
      open(test::sourcePath("data/scenes/Game.json"),
           "wait 1\nkey enter\nwait 2.5\nkey enter\nwait 1\nscreenshot " + shot("wide.png") + "\nquit\n",
           1920, 1080);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->run(), 0);
  Png png(shot("wide.png"));
  ASSERT_TRUE(png.pixels);
  ASSERT_EQ(png.width, 1920);
  const UiScreen screen = png.screen();
  const float strip = screen.width / 10;  // the outer tenth on each side, all the way up
  for (const UiBox& side :
       {UiBox{0, 0, strip, screen.height}, UiBox{screen.width - strip, 0, screen.width, screen.height}}) {
    EXPECT_LT(png.share(side, {0, 0, 0, 1}, 0.05f), 0.02) << "no black bars";
    EXPECT_LT(png.share(side, {0.55f, 0.8f, 0.95f, 1}, 0.02f), 0.5) << "more than the camera's clear colour";
  }
  UiLayout layout;
  layout.setScreen(screen);
  World& world = app->engine().world();
  for (const char* name : {"heart1", "PauseButton"}) {
    UiBox box;
    ASSERT_TRUE(layout.boxOf(world, app->engine().find(name), box)) << name;
    const float toEdge = std::min(box.x0, screen.width - box.x1);
    EXPECT_LT(toEdge, 200) << name << " sits at an edge of the window";
  }
}

// A second game on a save in use: the player who started it from an icon has no terminal, so the window
// opens on the refusal's sentence and stays on it, and the run ends with status 2; the playing game's
// save and log are left alone.
TEST_F(ScreenshotTest, ASaveInUseIsRefusedInTheWindow) {
  const std::string prefs = dir_ + "/prefs";
  PrefStore playing(prefs);
  playing.setInt("Money", 7);
  std::ofstream(dir_ + "/lumberlanes.log") << "the playing game's lines\n";
  auto app = open(test::sourcePath("data/scenes/Game.json"),
                  "wait 0.3\npress PlayButton\nscreenshot " + shot("refused.png") + "\nquit\n");
  ASSERT_TRUE(app);
  EXPECT_TRUE(app->refused());
  EXPECT_EQ(app->notice().title(), "The game cannot start");
  EXPECT_NE(app->notice().text().find("Another Lumber Lanes is already playing"), std::string::npos);
  EXPECT_EQ(app->run(), 2);
  Png png(shot("refused.png"));
  ASSERT_TRUE(png.pixels);
  const UiBox middle = png.screen().design();
  const float cx = (middle.x0 + middle.x1) / 2, cy = (middle.y0 + middle.y1) / 2;
  EXPECT_GT(png.share({cx - 400, cy - 250, cx + 400, cy + 250}, {0.96f, 0.94f, 0.9f, 1}, 0.05f), 0.5)
      << "the notice's panel";
  EXPECT_EQ(playing.getInt("Money"), 7);
  std::ifstream log(dir_ + "/lumberlanes.log");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "the playing game's lines\n");
}

// A 21:9 window (at a quarter of 2520x1080's pixels: only the aspect counts): play keeps the sides of the
// looks' widest fit, so the lanes take a fair share of the width and the fence's ends (the world's edge)
// stay out of view; the shop, which frames itself, is not cropped.
TEST_F(ScreenshotTest, AVeryWideWindowFramesThePlayFieldAndLeavesTheShopWhole) {
  auto app =
      open(test::sourcePath("data/scenes/Game.json"),
           "wait 1\npress ShopButton\nwait 0.5\npress CharactersButton\nwait 0.5\nscreenshot " +
               shot("shop.png") + "\npress BackButton\nwait 0.5\npress ExitButton\nwait 1\nkey enter\n" +
               "wait 2.5\nkey enter\nwait 1\nscreenshot " + shot("play.png") + "\nquit\n",
           1260, 540);
  ASSERT_TRUE(app);
  auto halfHeight = [&] {
    Vec3 origin, middle, top;
    app->input().camera().ray(0.5f, 0.5f, origin, middle);
    app->input().camera().ray(0.5f, 1, origin, top);
    return std::acos(dot(middle, top)) / kDegToRad;
  };
  for (int i = 0; i < 5000 && !std::filesystem::exists(shot("shop.png")); ++i) app->frame();
  EXPECT_NEAR(halfHeight(), 35, 0.01) << "the shop sees the scene camera's whole height";
  for (int i = 0; i < 5000 && !std::filesystem::exists(shot("play.png")); ++i) app->frame();
  EXPECT_LT(halfHeight(), 30) << "play is cropped above and below";
  const Mat4& seen = app->input().camera().viewProjection();
  auto ndcX = [&](Vec3 p) { return seen.transformPoint(p).x; };
  for (float end : {-41.0f, 39.0f})
    EXPECT_GT(std::abs(ndcX({end, 42, -42})), 1) << "the fence's end at x " << end << " is out of view";
  const float lanes = ndcX({13.62f, 32, 41.18f}) - ndcX({-16.25f, 32, 41.18f});
  EXPECT_GT(std::abs(lanes) / 2, 0.125f) << "the lanes' far ends span an eighth of the width";
}

// The scene renamed what the looks still name: the window does not start blind, it says which key.
TEST_F(ScreenshotTest, ALooksNameTheSceneLacksStopsTheStartNamingItsKey) {
  std::filesystem::create_directories(dir_ + "/data/scenes");
  std::ofstream(dir_ + "/data/scenes/T.json") << R"({"scene":"T","objects":[{"name":"Score","text":{}}]})";
  std::ofstream(dir_ + "/data/looks.json") << R"({"play":{"T":{"scoreLabel":"Score","coinsLabel":"Coins"}}})";
  DesktopOptions o;
  o.scene = dir_ + "/data/scenes/T.json";
  o.prefs = dir_ + "/prefs";
  DesktopApp app(o);
  EXPECT_EQ(app.open(), "looks.json: play.T.coinsLabel: no object in the scene is named \"Coins\"");
}

// A scene the loader refuses: the window stays open on a plain message (its light panel in the middle),
// the loader's own words go to the log, and the run ends with status 2 once the window closes.
TEST_F(ScreenshotTest, ARejectedSceneShowsThePlayerAPlainMessage) {
  const std::string scene = dir_ + "/Broken.json";
  std::ofstream(scene) << R"({"scene":"Broken","objects":[{"name":"Hub","colour":[1,1,1]}]})";
  auto app = open(scene, "wait 0.3\nscreenshot " + shot("rejected.png") + "\nquit\n");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->notice().title(), "The game cannot start");
  EXPECT_NE(app->notice().text().find("lumberlanes.log"), std::string::npos) << app->notice().text();
  EXPECT_EQ(app->run(), 2);
  Png png(shot("rejected.png"));
  ASSERT_TRUE(png.pixels);
  const UiBox middle = png.screen().design();
  const float cx = (middle.x0 + middle.x1) / 2, cy = (middle.y0 + middle.y1) / 2;
  EXPECT_GT(png.share({cx - 400, cy - 250, cx + 400, cy + 250}, {0.96f, 0.94f, 0.9f, 1}, 0.05f), 0.5)
      << "the notice's panel";
  std::ifstream log(dir_ + "/lumberlanes.log");
  const std::string logged(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(logged.find("Broken.json: Hub: unknown key \"colour\""), std::string::npos) << logged;
}

}  // namespace
}  // namespace ll
