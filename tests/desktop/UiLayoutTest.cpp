// Where the screen's rectangles fall and which button a press reaches.
#include "platform/desktop/UiLayout.h"

#include <gtest/gtest.h>

#include "desktop/DesktopFixtures.h"

namespace ll {
namespace {

using test::addCanvas;
using test::addUi;
using test::anchored;

TEST(UiLayoutFit, KeepsNineBySixteenCentredInAnyWindow) {
  struct Case {
    int w, h;
    Viewport want;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},       // the default window: no letterbox
      {1920, 1080, {656, 0, 608, 1080}},  // landscape: bars left and right
      {540, 1200, {0, 120, 540, 960}},    // taller: bars above and below
      {1080, 1920, {0, 0, 1080, 1920}},   // the reference itself
      {0, 960, {0, 0, 0, 0}},             // minimised
  };
  for (const Case& c : cases) {
    Viewport v = UiLayout::fit(c.w, c.h);
    EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
  }
}

TEST(UiLayoutFit, MapsWindowPointsToTheReferenceWithTheOriginBottomLeft) {
  Viewport v = UiLayout::fit(1920, 1080);  // view at x 656, 608 wide
  Vec2 topLeft = UiLayout::toReference(v, 656, 0);
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 1920);
  Vec2 centre = UiLayout::toReference(v, 656 + 304, 540);
  EXPECT_FLOAT_EQ(centre.x, 540);
  EXPECT_FLOAT_EQ(centre.y, 960);
  EXPECT_FALSE(UiLayout::screen().contains(UiLayout::toReference(v, 100, 540))) << "a point on the letterbox";
}

TEST(UiLayoutPlace, AnchorsAreFractionsOfTheParentAndOffsetsReferencePixels) {
  UiBox parent{100, 200, 500, 1000};
  struct Case {
    UiRect rect;
    UiBox want;
  } cases[] = {
      {anchored(0, 0, 1, 1), {100, 200, 500, 1000}},                                   // stretched
      {anchored(0.5f, 0.5f, 0.5f, 0.5f, {-50, -20}, {50, 20}), {250, 580, 350, 620}},  // centred, fixed size
      {anchored(0, 1, 1, 1, {10, -100}, {-10, 0}), {110, 900, 490, 1000}},  // a strip along the top
  };
  for (const Case& c : cases) {
    UiBox b = UiLayout::place(parent, c.rect);
    EXPECT_FLOAT_EQ(b.x0, c.want.x0);
    EXPECT_FLOAT_EQ(b.y0, c.want.y0);
    EXPECT_FLOAT_EQ(b.x1, c.want.x1);
    EXPECT_FLOAT_EQ(b.y1, c.want.y1);
  }
}

// Two canvases: the lower one (order 0) has a lane button filling the bottom half; the upper one (order 5,
// listed first in the scene) has a panel over the middle with a resume button on it, and a label.
struct TwoCanvases {
  World world;
  ObjectId lane, laneLabel, panel, resume, resumeIcon, top, loose;

  TwoCanvases() {
    top = addCanvas(world, "Pause", 5);
    panel = addUi(world, "Panel", top, anchored(0, 0.4f, 1, 0.6f));
    world.node(panel).image = ImageData{};
    resume = addUi(world, "Resume", panel, anchored(0.5f, 0.5f, 0.5f, 0.5f, {-100, -50}, {100, 50}));
    world.node(resume).button = ButtonData{};
    resumeIcon = addUi(world, "Icon", resume, anchored(0, 0, 1, 1));
    world.node(resumeIcon).image = ImageData{};
    loose = addUi(world, "Note", top, anchored(0, 0, 0.2f, 0.1f));
    world.node(loose).text = TextData{};  // a label on its own takes no press
    ObjectId bottom = addCanvas(world, "Controls", 0);
    lane = addUi(world, "Lane", bottom, anchored(0, 0, 1, 0.5f));
    world.node(lane).button = ButtonData{};
    laneLabel = addUi(world, "Label", lane, anchored(0, 0, 1, 1));
    world.node(laneLabel).text = TextData{};
    test::settle(world);
  }
};

TEST(UiLayoutHitTest, TheTopmostVisibleThingUnderThePointDecides) {
  TwoCanvases s;
  UiLayout layout;
  struct Case {
    Vec2 point;
    ObjectId want;
    bool overUi;
    const char* what;
  } cases[] = {
      {{540, 960}, s.resume, true, "the resume button's icon belongs to the button"},
      {{100, 960}, {}, true, "the panel blocks the lane button below it"},
      {{540, 300}, s.lane, true, "below the panel the lane button takes the press"},
      {{100, 100}, s.lane, true, "a loose label does not block"},
      {{540, 1700}, {}, false, "nothing there: a tap on the scene"},
  };
  for (const Case& c : cases) {
    bool overUi = !c.overUi;
    EXPECT_EQ(layout.hitTest(s.world, c.point, &overUi), c.want) << c.what;
    EXPECT_EQ(overUi, c.overUi) << c.what;
  }
}

TEST(UiLayoutHitTest, HiddenCanvasesAndTransparentImagesLetPressesThrough) {
  TwoCanvases s;
  UiLayout layout;
  s.world.node(s.panel).image->alpha = 0;  // a faded-out panel
  EXPECT_EQ(layout.hitTest(s.world, {100, 960}), s.lane);
  s.world.node(s.panel).image->alpha = 1;
  s.world.setActive(s.top, false);
  EXPECT_EQ(layout.hitTest(s.world, {540, 960}), s.lane) << "the pause canvas is hidden";
  s.world.setActive(s.lane, false);
  EXPECT_EQ(layout.hitTest(s.world, {540, 300}), ObjectId{});
}

TEST(UiLayoutVisit, DrawsCanvasesByOrderThenParentsBeforeChildren) {
  TwoCanvases s;
  UiLayout layout;
  std::vector<std::string> seen;
  layout.visit(s.world, [&](const UiItem& item) { seen.push_back(item.node->name); });
  EXPECT_EQ(seen, (std::vector<std::string>{"Controls", "Lane", "Label", "Pause", "Panel", "Resume", "Icon",
                                            "Note"}));

  UiBox icon;
  ASSERT_TRUE(layout.boxOf(s.world, s.resumeIcon, icon));
  EXPECT_FLOAT_EQ(icon.x0, 440);
  EXPECT_FLOAT_EQ(icon.y1, 1010);
  s.world.setActive(s.top, false);
  EXPECT_FALSE(layout.boxOf(s.world, s.resumeIcon, icon));
}

TEST(UiLayoutVisit, MarksEverythingInsideAHeldButtonPressed) {
  TwoCanvases s;
  UiLayout layout;
  s.world.node(s.resume).button->pressed = true;
  layout.visit(s.world, [&](const UiItem& item) {
    bool inside = item.id == s.resume || item.id == s.resumeIcon;
    EXPECT_EQ(item.pressed, inside) << item.node->name;
    if (inside) {
      EXPECT_EQ(item.button, s.resume);
    }
  });
}

}  // namespace
}  // namespace ll
