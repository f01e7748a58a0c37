// Where the screen's rectangles fall and which button a press reaches.
#include "platform/view/UiLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "desktop/DesktopFixtures.h"

namespace ll {
namespace {

using test::addCanvas;
using test::addUi;
using test::anchored;

TEST(UiLayoutScreen, HoldsTheDesignAreaAndGrowsAlongTheWindowsSpareSide) {
  struct Case {
    int w, h;
    float width, height;  // the screen, reference pixels
    UiBox safe;
    bool landscape;
  } cases[] = {
      {540, 960, 1080, 1920, {0, 0, 1080, 1920}, false},         // 9:16: the design area itself
      {412, 915, 1080, 2398.3f, {0, 63, 1080, 2272.3f}, false},  // a 20:9 phone: notch and home bar
      {1080, 1440, 1440, 1920, {0, 0, 1440, 1920}, false},       // 3:4 tablet: wider
      {1920, 1080, 3413.3f, 1920, {0, 0, 3413.3f, 1920}, true},  // 16:9 desktop
      {1440, 1080, 2560, 1920, {0, 0, 2560, 1920}, true},        // 4:3 landscape
      {2520, 1080, 4480, 1920, {126, 0, 4354, 1920}, true},      // 21:9 turned phone: notch at a side
      {0, 960, 1080, 1920, {0, 0, 1080, 1920}, false},           // minimised
  };
  for (const Case& c : cases) {
    UiScreen s = UiLayout::screenFor(c.w, c.h);
    EXPECT_NEAR(s.width, c.width, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.height, c.height, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.safe.x0, c.safe.x0, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.safe.y0, c.safe.y0, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.safe.x1, c.safe.x1, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.safe.y1, c.safe.y1, 0.5f) << c.w << "x" << c.h;
    EXPECT_EQ(s.landscape(), c.landscape) << c.w << "x" << c.h;
    if (c.w > 0) {
      EXPECT_NEAR(s.width * s.scale, static_cast<float>(c.w), 0.5f) << "the screen is the window";
    }
  }
}

TEST(UiLayoutScreen, MapsWindowPointsToReferencePixelsWithTheOriginBottomLeft) {
  UiLayout layout;
  layout.setScreen(UiLayout::screenFor(1920, 1080));
  Vec2 topLeft = layout.toReference(0, 0);
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 1920);
  Vec2 centre = layout.toReference(960, 540);
  EXPECT_NEAR(centre.x, 1706.67f, 0.01f);
  EXPECT_FLOAT_EQ(centre.y, 960);
  EXPECT_NEAR(layout.toUnit(centre).x, 0.5f, 1e-5f);
  UiBox design = layout.screen().design();
  EXPECT_NEAR(design.x0, 1166.67f, 0.01f) << "the design area sits in the middle";
  EXPECT_FLOAT_EQ(design.height(), 1920);
}

// One rectangle as three screens see it: a bar at the top (in landscape, a column at the right) kept in
// the safe area, and a legend only for players with keys held sideways.
TEST(UiLayoutPlace, LandscapePlacementsSafeAreasAndConditionsFollowTheScreen) {
  UiRect bar = anchored(0, 1, 1, 1, {0, -100}, {0, 0});
  bar.landscape = UiPlacement{{1, 0}, {1, 1}, {-300, 0}, {0, 0}};
  bar.safe = true;
  UiRect legend = anchored(0, 0, 1, 1);
  legend.only = kUiLandscape | kUiKeyboard;
  struct Case {
    int w, h;
    bool keyboard;
    UiBox bar;
    bool legend;
  } cases[] = {
      {540, 960, true, {0, 1820, 1080, 1920}, false},
      {412, 915, false, {0, 2172.3f, 1080, 2272.3f}, false},  // below the notch
      {2520, 1080, true, {4054, 0, 4354, 1920}, true},        // left of the side notch
      {2520, 1080, false, {4054, 0, 4354, 1920}, false},
  };
  for (const Case& c : cases) {
    UiLayout layout;
    layout.setScreen(UiLayout::screenFor(c.w, c.h, c.keyboard));
    UiBox b = layout.placeIn(layout.screen().box(), bar);
    EXPECT_NEAR(b.x0, c.bar.x0, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(b.y0, c.bar.y0, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(b.x1, c.bar.x1, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(b.y1, c.bar.y1, 0.5f) << c.w << "x" << c.h;
    EXPECT_EQ(layout.shows(legend), c.legend) << c.w << "x" << c.h << " keys " << c.keyboard;
    EXPECT_TRUE(layout.shows(bar));
  }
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
  s.world.node(s.panel).image->blocks = false;  // a fade clearing over a screen that is already live
  EXPECT_EQ(layout.hitTest(s.world, {100, 960}), s.lane);
  s.world.node(s.panel).image->blocks = true;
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

// Clips slide and pop the interface through the transform: the box moves by the position and grows about
// its centre, and what it holds grows with it.
TEST(UiLayoutVisit, TransformsMoveAndScaleABoxAndItsChildren) {
  TwoCanvases s;
  UiLayout layout;
  s.world.setLocalPosition(s.resume, {30, -20, 0});
  s.world.setLocalScale(s.resume, {2, 2, 1});
  std::map<std::string, UiItem> seen;
  layout.visit(s.world, [&](const UiItem& item) { seen[item.node->name] = item; });
  const UiBox& resume = seen["Resume"].box;  // 200×100 about (540, 960) before
  EXPECT_FLOAT_EQ(resume.x0, 370);
  EXPECT_FLOAT_EQ(resume.x1, 770);
  EXPECT_FLOAT_EQ(resume.y0, 840);
  EXPECT_FLOAT_EQ(resume.y1, 1040);
  EXPECT_FLOAT_EQ(seen["Icon"].box.x0, 370) << "a stretched child fills the grown box";
  EXPECT_FLOAT_EQ(seen["Icon"].scale, 2) << "text and corners inside grow too";
  EXPECT_FLOAT_EQ(seen["Panel"].scale, 1);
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

// A hidden collapsing row gives its height back: the rows listed after it move up, the others stay.
TEST(UiLayoutVisit, AHiddenCollapsingRowLiftsTheRowsAfterIt) {
  World world;
  ObjectId canvas = addCanvas(world, "Card", 0);
  ObjectId top = addUi(world, "Top", canvas, anchored(0, 1, 1, 1, {0, -100}, {0, 0}));
  UiRect offer = anchored(0, 1, 1, 1, {0, -250}, {0, -150});
  offer.collapse = true;
  ObjectId x2 = addUi(world, "Offer", canvas, offer);
  ObjectId menu = addUi(world, "Menu", canvas, anchored(0, 1, 1, 1, {0, -400}, {0, -300}));
  test::settle(world);
  UiLayout layout;
  layout.setScreen(UiLayout::screenFor(540, 960));
  UiBox shown, lifted, still;
  ASSERT_TRUE(layout.boxOf(world, menu, shown));
  world.setActive(x2, false);
  test::settle(world);
  ASSERT_TRUE(layout.boxOf(world, menu, lifted));
  ASSERT_TRUE(layout.boxOf(world, top, still));
  EXPECT_FLOAT_EQ(lifted.y1 - shown.y1, 100) << "up by the offer's height";
  EXPECT_FLOAT_EQ(still.y1, 1920);
}

}  // namespace
}  // namespace ll
