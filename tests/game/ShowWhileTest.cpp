// The marks over the bonus buttons: one object shown exactly while another is shown in the hierarchy.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"

namespace ll::test {
namespace {

// The watched object sits under a panel, so it can be hidden by its parent as well as by itself.
const char* kScene = R"({"scene":"Game","objects":[
  {"name":"Panel","children":[{"name":"Watched"}]},
  {"name":"Mark","active":true},
  {"name":"Follower","behaviours":[{"type":"ShowWhile","fields":{"Watched":"Panel/Watched","Target":"Mark"}}]}]})";

TEST(ShowWhile, ShowsItsTargetExactlyWhileTheWatchedObjectIsShown) {
  struct Step {
    bool panel, watched;  // what is set before the frame
    bool mark;            // what the mark must then be
  };
  GameFixture game{kScene};
  game.load();
  // Hidden before the first frame: the mark, shown in the scene, must go at the start.
  game.object("Watched").setActive(false);
  game.frames(1);
  EXPECT_FALSE(game.shown("Mark")) << "at the start";
  int i = 0;
  for (const Step& s : {Step{true, true, true}, Step{true, false, false}, Step{true, true, true},
                        Step{false, true, false}, Step{false, false, false}, Step{true, true, true}}) {
    SCOPED_TRACE("step " + std::to_string(i++) + ": panel " + (s.panel ? "shown" : "hidden") + ", watched " +
                 (s.watched ? "shown" : "hidden"));
    game.object("Panel").setActive(s.panel);
    game.object("Watched").setActive(s.watched);
    game.frames(1);
    EXPECT_EQ(game.shown("Mark"), s.mark);
  }
}

}  // namespace
}  // namespace ll::test
