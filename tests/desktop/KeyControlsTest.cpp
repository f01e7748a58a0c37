// Keys press the shown buttons bound to the operations they stand for.
#include "platform/view/KeyControls.h"

#include <gtest/gtest.h>

#include "desktop/DesktopFixtures.h"
#include "host/Registry.h"

namespace ll {
namespace {

// Behaviour kinds as the scene's bindings point at them, with the operations named as the game names them.
struct Kinds {
  // Buttons keep raw pointers to these kinds and to the elements of their ops, so neither may move
  // or grow once a button is bound.
  BehaviourKind player, pause, resume, start;
  Kinds() {
    player.name = "PlayerCntrl";
    player.ops = {{"cntrl1", {}}, {"cntrl2", {}}, {"cntrl3", {}}};
    pause.name = "Pause";
    pause.ops = {{"OnGamePause", {}}};
    resume.name = "Resume";
    resume.ops = {{"OnGameResume", {}}};
    start.name = "StartGame";
    start.ops = {{"OnGameStart", {}}, {"OnCharacterStartGame", {}}, {"OnGameStop", {}}};
  }
};

// Shows all three canvases at once; tests hide what they don't want. kinds is declared before
// world and so outlives it. A copy's buttons would still point into the original's kinds.
struct Screen {
  Kinds kinds;
  World world;
  UiLayout layout;
  ObjectId lanes[3], pause, resume, play, leave, pauseCanvas, menu;

  // ops holds indices into kind.ops, bound in the order given: {0, 1} on StartGame binds
  // OnGameStart and then OnCharacterStartGame to one press.
  ObjectId button(ObjectId parent, const char* name, const BehaviourKind& kind, std::vector<int> ops) {
    ObjectId id = test::addUi(world, name, parent, test::anchored(0, 0, 0.1f, 0.1f));
    ButtonData b;
    for (int op : ops) b.onPress.push_back({{}, &kind, &kind.ops[static_cast<size_t>(op)]});
    world.node(id).button = b;
    return id;
  }

  Screen() {
    ObjectId game = test::addCanvas(world, "Game", 0);
    for (int i = 0; i < 3; ++i) lanes[i] = button(game, "Lane", kinds.player, {i});
    pause = button(game, "Pause", kinds.pause, {0});
    pauseCanvas = test::addCanvas(world, "PauseCanvas", 2);
    resume = button(pauseCanvas, "Resume", kinds.resume, {0});
    leave = button(pauseCanvas, "Leave", kinds.start, {2});
    menu = test::addCanvas(world, "Menu", 1);
    play = button(menu, "Play", kinds.start, {0, 1});
    // Runs once the whole tree is built, because the lookups depend on which buttons are shown.
    test::settle(world);
  }
  ObjectId find(KeyAction a) { return KeyControls::find(layout, world, a); }
};

TEST(KeyControls, LaneKeysPressTheButtonsBoundToTheLaneOperations) {
  Screen s;
  EXPECT_EQ(s.find(KeyAction::Lane1), s.lanes[0]);
  EXPECT_EQ(s.find(KeyAction::Lane2), s.lanes[1]);
  EXPECT_EQ(s.find(KeyAction::Lane3), s.lanes[2]);
}

TEST(KeyControls, PauseResumesWhenThePauseScreenIsShownAndPausesOtherwise) {
  Screen s;
  EXPECT_EQ(s.find(KeyAction::Pause), s.resume);
  EXPECT_EQ(s.find(KeyAction::Back), s.resume);
  EXPECT_EQ(s.find(KeyAction::PauseOnly), s.pause) << "a lost focus never resumes";
  s.world.setActive(s.pauseCanvas, false);
  EXPECT_EQ(s.find(KeyAction::Pause), s.pause);
  s.world.setActive(s.pause, false);
  EXPECT_EQ(s.find(KeyAction::PauseOnly), ObjectId{}) << "no pause control shown: nothing to press";
}

TEST(KeyControls, EnterStartsFromTheMenuAndLeavesFromAScreenThatOffersIt) {
  Screen s;
  EXPECT_EQ(s.find(KeyAction::Play), s.play);
  // Leave is bound to OnGameStop, not to a start operation, and is what the key falls back to once
  // Play is hidden.
  s.world.setActive(s.menu, false);
  EXPECT_EQ(s.find(KeyAction::Play), s.leave);
}

TEST(KeyControls, FocusGoesTopToBottomThenLeftToRight) {
  Screen s;
  s.world.setActive(s.pauseCanvas, false);
  // With every anchor at zero, the offsets alone are the rectangle: a 100 by 100 box whose lower
  // left corner is at x, y. Y grows upwards, so pause at 1800 comes first.
  auto place = [&](ObjectId id, float x, float y) {
    s.world.node(id).ui = test::anchored(0, 0, 0, 0, {x, y}, {x + 100, y + 100});
  };
  place(s.lanes[0], 0, 100);
  place(s.lanes[1], 400, 100);
  // Ordering strictly by height would put this button ahead of the other two lanes; the 10 units
  // of difference must count as one row and leave x to decide.
  place(s.lanes[2], 800, 110);  // a little higher, still the same row
  place(s.pause, 900, 1800);
  place(s.play, 400, 900);
  EXPECT_EQ(KeyControls::focusOrder(s.layout, s.world),
            (std::vector<ObjectId>{s.pause, s.play, s.lanes[0], s.lanes[1], s.lanes[2]}));
}

}  // namespace
}  // namespace ll
