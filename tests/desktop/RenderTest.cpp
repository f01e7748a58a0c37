// The renderers draw a scene built in code into a real window; the screenshot read back from the PNG
// must show the scene's colours where it puts them, so a renderer that draws nothing or garbage fails.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "desktop/DesktopFixtures.h"
#include "platform/desktop/Screenshot.h"
#include "platform/view/CameraView.h"
#include "platform/view/GlProgram.h"
#include "platform/view/PlayEffects.h"
#include "platform/view/Renderer.h"
#include "platform/view/UiLayout.h"
#include "platform/view/UiRenderer.h"

namespace ll {
namespace {

// Checks the renderers and the program builder by drawing into a 540 by 960 window, saving each
// frame as a PNG and judging the decoded pixels. Showcase builds and settles a world; a test that
// alters it settles it again before shooting. The fixture's shoot draws the 3D scene, then the
// canvases over it, and leaves the layout and camera of that frame in the fixture. The helpers
// that turn reference or world points into image pixels read those two, so they mean something
// only after a shoot. Tests then probe single points, count matching pixels or compare whole
// frames byte by byte.
constexpr const char* kFont = LL_FONT_ATLAS;

// A decoded picture, three bytes a pixel, top row first. The pixels stay null when the file could
// not be read, so tests assert them before calling at, which needs x and y inside the picture.
struct Image {
  int width = 0, height = 0;
  // stb_image allocates the buffer, so its own free function is the deleter. The unique_ptr makes
  // an Image movable but not copyable.
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  Color at(int x, int y) const {
    // Rows follow each other without padding: in a picture 540 wide, x 2 and y 1 is pixel 542, so
    // its red byte is at 1626.
    const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

// The tolerance is per channel and inclusive, and alpha is ignored: 0.03 lets each channel differ
// by about 7 steps of 255.
bool near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// The scene: ground, a red box in front of the camera, one object of every other shape, a bar along
// the bottom of the screen, a score label at the top and a row of icons.
struct Showcase {
  World world;
  SceneAssets assets;
  ObjectId camera, redBox, bar, score;

  // Adds one object that names its material by key, so the key must be in assets.materials. Calls
  // made after the constructor need a test::settle before the next frame.
  ObjectId mesh(const std::string& name, Shape shape, const std::string& material, Vec3 at, Vec3 size,
                Vec3 rotation = {}) {
    ObjectId id = world.create(name);
    world.setLocalPosition(id, at);
    world.setLocalRotation(id, Quat::euler(rotation));
    MeshData m;
    m.shape = shape;
    m.material = material;
    m.size = size;
    world.node(id).mesh = m;
    return id;
  }

  Showcase() {
    auto material = [&](const std::string& name, Color c, const std::string& pattern = "", float shine = 16) {
      Material m;
      m.color = c;
      m.pattern = pattern;
      m.shininess = shine;
      assets.materials[name] = m;
    };
    material("grass", {0.45f, 0.78f, 0.35f, 1}, "", 0);
    material("red", {0.9f, 0.12f, 0.1f, 1});
    material("wood", {0.72f, 0.47f, 0.25f, 1}, "wood", 8);
    material("stone", {0.6f, 0.62f, 0.66f, 1}, "stone", 4);
    material("gold", {1, 0.78f, 0.15f, 1}, "", 48);
    material("belt", {0.3f, 0.32f, 0.36f, 1}, "belt", 4);
    camera = world.create("Main Camera");
    world.setLocalPosition(camera, {0, 7, -14});
    // Pitched 20 degrees down from 7 up and 14 back, the view's centre line drops about 5.1 by z 0
    // and passes at height 1.9, through the red box, which reaches from 0 to 2.4.
    world.setLocalRotation(camera, Quat::euler({20, 0, 0}));
    world.node(camera).camera = CameraData{};
    // One unit thick and centred at -0.5, so its top is at y 0, the height the shadow test takes
    // for its ground points.
    mesh("Ground", Shape::Box, "grass", {0, -0.5f, 10}, {40, 1, 60});
    mesh("Belt", Shape::Box, "belt", {0, 0.05f, 10}, {4, 0.1f, 40});
    redBox = mesh("RedBox", Shape::Box, "red", {0, 1.2f, 0}, {2.4f, 2.4f, 2.4f}, {0, 30, 0});
    mesh("Log", Shape::Cylinder, "wood", {-6, 1, 4}, {1.6f, 5, 1.6f}, {0, 0, 90});
    mesh("Rock", Shape::Sphere, "stone", {6, 1, 3}, {2.4f, 2, 2.2f});
    mesh("Ring", Shape::Torus, "gold", {-4, 1.2f, -3}, {2, 0.6f, 2}, {70, 0, 0});
    mesh("Cone", Shape::Cone, "gold", {4, 1, -3}, {1.6f, 2, 1.6f});
    mesh("Capsule", Shape::Capsule, "stone", {-2.5f, 1, 10}, {1.4f, 2.8f, 1.4f});
    mesh("Pad", Shape::Plane, "red", {2.5f, 0.2f, 8}, {2, 1, 2});

    ObjectId canvas = test::addCanvas(world, "Canvas", 0);
    // Spans the full width and the lowest 300 units; the test probes the middle of that height and
    // a point well above it.
    bar = test::addUi(world, "Bar", canvas, test::anchored(0, 0, 1, 0, {0, 0}, {0, 300}));
    world.node(bar).image = ImageData{{0.95f, 0.2f, 0.6f, 1}, "rect", 0, 1, {}};
    ObjectId plate =
        test::addUi(world, "Plate", canvas, test::anchored(0.5f, 1, 0.5f, 1, {-300, -260}, {300, -60}));
    world.node(plate).image = ImageData{{0.12f, 0.14f, 0.22f, 0.85f}, "rounded", 40, 1, {}};
    score = test::addUi(world, "Score", plate, test::anchored(0, 0, 1, 1));
    world.node(score).text = TextData{"1234", 130, {1, 1, 1, 1}, "center", 1};
    const char* icons[] = {"heart",  "coin", "star", "pause", "play", "close", "gear",  "music", "sound",
                           "trophy", "cart", "lock", "home",  "left", "right", "check", "plus",  "ring"};
    ObjectId top = test::addCanvas(world, "Icons", 1);
    for (int i = 0; i < 18; ++i) {
      // Nine icons to a row, with the row from integer division: icon 10 is column 1 of row 1, so
      // x is 202 and y is 1380.
      float x = 90 + static_cast<float>(i % 9) * 112, y = 1500 - static_cast<float>(i / 9) * 120;
      ObjectId icon =
          test::addUi(world, icons[i], top, test::anchored(0, 0, 0, 0, {x - 50, y - 50}, {x + 50, y + 50}));
      // The icon's name doubles as its shape. Green climbs from 0.3 to 0.81 over the eighteen, so
      // no two share a colour.
      world.node(icon).image =
          ImageData{{1, 0.3f + 0.03f * static_cast<float>(i), 0.35f, 1}, icons[i], 0, 1, {}};
    }
    ObjectId button =
        test::addUi(world, "Play", canvas, test::anchored(0.5f, 0, 0.5f, 0, {-260, 420}, {260, 600}));
    world.node(button).image = ImageData{{0.3f, 0.75f, 0.3f, 1}, "rounded", 60, 1, {}};
    world.node(button).button = ButtonData{};
    ObjectId label = test::addUi(world, "Label", button, test::anchored(0, 0, 1, 1));
    world.node(label).text = TextData{"PLAY", 90, {1, 1, 1, 1}, "center", 1};
    test::settle(world);
  }
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed assertion here keeps the test body from running, so tests can count on a
    // window and initialised renderers.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the desktop.xvfb test runs these under Xvfb";
    window_ = std::make_unique<test::GlWindow>(540, 960);
    ASSERT_TRUE(window_->ok()) << "no OpenGL ES 3.0 window";
    ASSERT_EQ(renderer_.init(), "");
    ASSERT_EQ(ui_.init(kFont), "");
  }

  // Draws the showcase and reads the PNG back.
  Image shoot(Showcase& scene, const std::string& name) { return shoot(scene, name, renderer_); }
  // Without a ui the fixture's own UiRenderer draws the canvases; a test passes one when it needs
  // a renderer with no earlier frames behind it. A name used twice overwrites the earlier file,
  // but the returned Image keeps its own pixels.
  Image shoot(Showcase& scene, const std::string& name, Renderer& renderer,
              const Renderer::Extras* extras = nullptr, UiRenderer* ui = nullptr) {
    UiRenderer& drawer = ui ? *ui : ui_;
    const int w = window_->width(), h = window_->height();
    layout_.setScreen(UiLayout::screenFor(w, h));
    camera_ = CameraView::of(scene.world, CameraView::findCamera(scene.world),
                             static_cast<float>(w) / static_cast<float>(h));
    renderer.draw(scene.world, scene.assets, camera_, w, h, {0, 0, w, h}, extras);
    drawer.begin(layout_.screen(), w, h);
    drawer.drawCanvases(layout_, scene.world);
    drawer.end();
    std::filesystem::create_directories(LL_BINARY_DIR "/shots");
    const std::string path = std::string(LL_BINARY_DIR "/shots/") + name;
    // Saved before the swap, because the back buffer's contents are undefined after it.
    EXPECT_EQ(Screenshot::save(path, window_->width(), window_->height()), "");
    window_->swap();
    Image image;
    int channels = 0;
    // Three channels are asked for whatever the PNG holds; at and the byte comparisons count on
    // that.
    image.pixels.reset(stbi_load(path.c_str(), &image.width, &image.height, &channels, 3));
    EXPECT_TRUE(image.pixels) << path;
    return image;
  }

  // The image pixel of a reference point.
  std::pair<int, int> pixel(Vec2 reference) const {
    // Reference y grows upwards and image rows grow downwards, hence the flip. With a height of
    // 1920 and a scale of 0.5, (540, 150) lands on pixel (270, 885).
    const UiScreen& screen = layout_.screen();
    return {static_cast<int>(reference.x * screen.scale),
            static_cast<int>((screen.height - reference.y) * screen.scale)};
  }

  // The image pixel where a world point shows.
  std::pair<int, int> pixelOf(Vec3 world) const {
    // Normalised coordinates run from -1 to 1, so halving and adding a half gives the share of the
    // screen: 0 becomes its middle.
    Vec3 ndc = camera_.viewProjection().transformPoint(world);
    const UiScreen& screen = layout_.screen();
    return pixel({(ndc.x * 0.5f + 0.5f) * screen.width, (ndc.y * 0.5f + 0.5f) * screen.height});
  }

  // Declared before the renderers so that it is destroyed after them, while whatever they release
  // still has its context.
  std::unique_ptr<test::GlWindow> window_;
  Renderer renderer_;
  UiRenderer ui_;
  UiLayout layout_;
  CameraView camera_;
};

TEST_F(RenderTest, AProgramThatDoesNotBuildSaysWhichPartFailed) {
  const char* vertex = "#version 300 es\nin vec4 p; out float v; void main() { v = p.x; gl_Position = p; }";
  const char* fragment =
      "#version 300 es\nprecision mediump float; in float v; out vec4 c; void main() { c = vec4(v); }";
  const struct {
    const char *vertex, *fragment, *error;
  } cases[] = {
      {vertex, fragment, ""},
      {"#version 300 es\nvoid main() { gl_Position = nothing; }", fragment, "vertex shader: "},
      {vertex, "#version 300 es\nprecision mediump float; out vec4 c; void main() { c = nothing; }",
       "fragment shader: "},
      // Each compiles alone; only the link finds the input no vertex shader writes.
      {vertex,
       "#version 300 es\nprecision mediump float; in float w; out vec4 c; void main() { c = vec4(w); }",
       "link: "},
  };
  for (const auto& c : cases) {
    GlProgram program;
    program.start(c.vertex, c.fragment);
    const std::string error = program.finish();
    // Only the start is compared, since the words after it come from the driver.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    EXPECT_EQ(error.empty(), program.id() != 0) << "a program that failed is not kept: " << error;
  }
}

TEST_F(RenderTest, ShowsTheSceneAndTheInterfaceWhereTheSceneSaysSo) {
  Showcase scene;
  Image image = shoot(scene, "render.png");
  ASSERT_TRUE(image.pixels);
  ASSERT_EQ(image.width, 540);

  std::set<int> colours;  // a blank or single-colour frame has a handful at most
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      Color c = image.at(x, y);
      // Each channel becomes 0 to 15 and takes four bits, so near shades count as one: (0.9, 0.12,
      // 0.1) gives 13, 1, 1, packed as 3345.
      colours.insert(static_cast<int>(c.r * 15) << 8 | static_cast<int>(c.g * 15) << 4 |
                     static_cast<int>(c.b * 15));
    }
  EXPECT_GT(colours.size(), 60u);

  auto [bx, by] = pixel({540, 150});
  EXPECT_TRUE(near(image.at(bx, by), {0.95f, 0.2f, 0.6f, 1}, 0.03f)) << "the bar along the bottom";
  // Height 700 also clears the Play button, which ends at 600, and the icons, which begin at 1330.
  auto [ox, oy] = pixel({540, 700});
  EXPECT_FALSE(near(image.at(ox, oy), {0.95f, 0.2f, 0.6f, 1}, 0.1f)) << "the bar stops at its top edge";

  Vec3 ndc = camera_.viewProjection().transformPoint(scene.world.worldPosition(scene.redBox));
  auto [rx, ry] =
      pixel({(ndc.x * 0.5f + 0.5f) * UiLayout::kWidth, (ndc.y * 0.5f + 0.5f) * UiLayout::kHeight});
  Color red = image.at(rx, ry);
  EXPECT_GT(red.r, 0.35f);
  // Compared as a ratio because lighting changes the level: the material's green is about 0.13 of
  // its red, while the grass has more green than red.
  EXPECT_LT(red.g, red.r * 0.5f) << "the red box in front of the camera";

  // The label's white digits: some of its box, not all of it, and none beside the plate.
  UiBox box;
  ASSERT_TRUE(layout_.boxOf(scene.world, scene.score, box));
  // The box's lower edge gives the larger image row, so y0 of the box becomes y1 of the picture
  // and the loop below still runs downwards.
  auto [x0, y1] = pixel({box.x0, box.y0});
  auto [x1, y0] = pixel({box.x1, box.y1});
  int white = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++total)
      if (near(image.at(x, y), {1, 1, 1, 1}, 0.12f)) ++white;
  // Between a twenty-fifth and a half: of 30000 pixels, more than 1200 and fewer than 15000. An
  // empty label fails the first bound, a box filled with white the second.
  EXPECT_GT(white, total / 25) << "text pixels in the score label";
  EXPECT_LT(white, total / 2);
}

float brightness(Color c) {
  return (c.r + c.g + c.b) / 3;
}

// A plank held over the grass under a sun straight above: with shadows its shade falls on the ground
// below it, and only there.
TEST_F(RenderTest, AShadowDarkensTheGroundUnderACasterAndNothingElse) {
  Showcase scene;
  scene.assets.light.direction = {0, -1, 0};
  scene.mesh("Plank", Shape::Box, "gold", {5, 4, 8}, {3, 0.3f, 3});
  test::settle(scene.world);
  // Everything but the shadow settings stays at its default, so a difference between the two
  // pictures comes from the shadows.
  Looks shaded, flat;
  shaded.shadow.center = {0, 0, 8};
  // The radius of 20 around (0, 0, 8) takes in both probed points, the farther one about 8 away.
  shaded.shadow.radius = 20;
  flat.shadow.size = 0;
  Renderer withShadows, without;
  ASSERT_EQ(withShadows.init(shaded), "");
  ASSERT_EQ(without.init(flat), "");
  Image dark = shoot(scene, "shadow-on.png", withShadows);
  Image light = shoot(scene, "shadow-off.png", without);
  ASSERT_TRUE(dark.pixels && light.pixels);

  // The plank covers z 6.5 to 9.5, so 8.8 is in its shade, yet far enough back for the camera to
  // see it beneath the plank.
  auto [ux, uy] = pixelOf({5, 0, 8.8f});  // the ground under the plank, seen below it
  EXPECT_LT(brightness(dark.at(ux, uy)), brightness(light.at(ux, uy)) * 0.8f) << "the plank's shadow";
  auto [fx, fy] = pixelOf({-5, 0, 14});  // the ground far from any caster
  EXPECT_NEAR(brightness(dark.at(fx, fy)), brightness(light.at(fx, fy)), 0.03f) << "no shadow elsewhere";
}

// Every mesh is an instance of its shape: two hundred more objects cost no more draw calls.
TEST_F(RenderTest, MoreObjectsOfKnownShapesCostNoMoreDrawCalls) {
  Showcase scene;
  shoot(scene, "calls-before.png");
  // A copy, because the next draw changes the renderer's own figures.
  const Renderer::Stats before = renderer_.stats();
  for (int i = 0; i < 200; ++i)
    scene.mesh("Crate", i % 2 ? Shape::Box : Shape::Sphere, "wood",
               {static_cast<float>(i % 20) - 10, 0.5f, 15 + static_cast<float>(i / 20)}, {0.6f, 0.6f, 0.6f});
  test::settle(scene.world);
  shoot(scene, "calls-after.png");
  EXPECT_EQ(renderer_.stats().instances, before.instances + 200);
  EXPECT_EQ(renderer_.stats().drawCalls, before.drawCalls);
  // Equality alone would also pass with a costly start, so the first frame has a ceiling of its
  // own.
  EXPECT_LE(before.drawCalls, 30);
}

// The renderers keep what did not change from frame to frame (the instances of what did not move, the
// labels' glyphs), and that never shows a stale frame: after each change the frame is the one renderers
// new to the scene draw of it.
TEST_F(RenderTest, AFrameAfterAChangeIsTheOneFreshRenderersDraw) {
  Showcase scene;
  World& world = scene.world;
  const ObjectId cart = world.create("Cart");
  world.setLocalPosition(cart, {-3, 0, 2});
  // The cart has no mesh, so moving it shifts the load on screen while the load's own local
  // position and rotation stay untouched.
  world.setParent(scene.mesh("Load", Shape::Box, "gold", {0, 1, 0}, {1.5f, 1.5f, 1.5f}), cart);
  const ObjectId doomed = scene.mesh("Doomed", Shape::Sphere, "stone", {3, 1, 1}, {1.5f, 1.5f, 1.5f});
  test::settle(world);
  Image before = shoot(scene, "kept-start.png");
  // The changes pile up in this order on one scene: the red box is moved first and hidden later,
  // and each frame is compared with the one before.
  const struct {
    const char* change;
    std::function<void()> make;
  } cases[] = {
      {"a mesh moved",
       [&] {
         world.setLocalPosition(scene.redBox, {1.5f, 1.2f, 1});
       }},
      {"a parent turned and moved",
       [&] {
         world.setLocalRotation(cart, Quat::euler({0, 40, 0}));
         world.setLocalPosition(cart, {-2, 0, 1});
       }},
      {"an object gone, another in its slot",
       [&] {
         world.destroy(doomed);
         const ObjectId newcomer = scene.mesh("Newcomer", Shape::Cone, "red", {3, 1, 1}, {1.5f, 2, 1.5f});
         // The case depends on the slot being reused; otherwise an instance kept for the old
         // object could not be mistaken for the new one's.
         EXPECT_EQ(newcomer.index, doomed.index);
       }},
      {"a mesh hidden", [&] { world.setActive(scene.redBox, false); }},
      {"a label's text", [&] { world.node(scene.score).text->text = "98765"; }},
      {"a label's colour",
       [&] {
         world.node(scene.score).text->color = {1, 0.8f, 0.2f, 1};
       }},
  };
  for (const auto& c : cases) {
    c.make();
    test::settle(world);
    Image kept = shoot(scene, "kept.png");
    // Made anew for each case, so nothing kept from an earlier frame can reach the reference
    // picture.
    Renderer fresh;
    UiRenderer freshUi;
    ASSERT_EQ(fresh.init(), "");
    ASSERT_EQ(freshUi.init(kFont), "");
    Image anew = shoot(scene, "anew.png", fresh, nullptr, &freshUi);
    ASSERT_TRUE(kept.pixels && anew.pixels && before.pixels);
    const size_t bytes = static_cast<size_t>(kept.width) * static_cast<size_t>(kept.height) * 3;
    // The change must be visible first; otherwise two equal frames would say nothing about
    // staleness.
    EXPECT_NE(std::memcmp(kept.pixels.get(), before.pixels.get(), bytes), 0) << c.change << " shows";
    EXPECT_EQ(std::memcmp(kept.pixels.get(), anew.pixels.get(), bytes), 0) << c.change;
    before = std::move(kept);
  }
}

// A strike's arc and a burst of chips show on screen where they happen, drawn with the scene.
TEST_F(RenderTest, TheStrikesArcAndABurstShowWhereTheyHappen) {
  Showcase scene;
  Looks looks;
  looks.logBroken = {{{0.1f, 0.2f, 1, 1}}, 30, 0.8f, 3, 2, 0, Shape::Box, false};  // pure blue chips
  PlayEffects effects(looks);
  effects.take(
      {{PresentationEvent::Kind::Strike, {0, 0, 3}, 1}, {PresentationEvent::Kind::LogBroken, {-3, 3, 8}, 1}},
      scene.world);
  effects.update(0.1f);
  Image plain = shoot(scene, "effects-off.png");
  Image shown = shoot(scene, "effects-on.png", renderer_, &effects);
  ASSERT_TRUE(plain.pixels && shown.pixels);
  int whiter = 0, blue = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const Color a = plain.at(x, y), b = shown.at(x, y);
      // Each pixel is compared with the same pixel of the plain frame, so white things already in
      // the scene, such as the labels, do not count.
      whiter += brightness(b) > brightness(a) + 0.15f && b.b > 0.6f;
      // A chip's own (0.1, 0.2, 1) passes all three bounds; the last term drops pixels that were
      // already blue without the effects.
      blue += b.b > 0.6f && b.r < 0.3f && b.b > b.g + 0.3f && !(a.b > 0.6f && a.r < 0.3f);
    }
  EXPECT_GT(whiter, 400) << "the arc's blades";
  EXPECT_GT(blue, 100) << "the chips";
}

}  // namespace
}  // namespace ll
