// A watched name answers as the world's own look-up does (and, hidden objects included, as a walk in
// creation order does), through everything that changes that answer.
#include <gtest/gtest.h>

#include <functional>

#include "desktop/DesktopFixtures.h"
#include "engine/World.h"
#include "platform/view/NamedObject.h"

namespace ll {
namespace {

// Takes one NamedObject through a chain of changes to a World and, after each, compares find()
// with World::findActive and findAny() with a plain walk over the objects. The cases share the
// world and the ids first and second, so each builds on the state left by the one before and their
// order matters. Keeping the same NamedObject throughout is the point: an answer remembered from
// before a change shows up as a mismatch.
TEST(NamedObjectTest, AnswersAsTheWorldsLookUpThroughEveryChange) {
  World world;
  NamedObject watched("Counter");
  const ObjectId panel = world.create("Panel");
  ObjectId first = world.create("Counter", panel);
  ObjectId second;
  world.refreshActivation(panel);
  const struct {
    const char* change;
    std::function<void()> make;
  } cases[] = {
      {"one bearer", [] {}},
      {"a later one made", [&] { second = world.create("Counter"); }},
      {"the first hidden with its parent", [&] { world.setActive(panel, false); }},
      {"the first shown again", [&] { world.setActive(panel, true); }},
      {"the first gone", [&] { world.destroy(first); }},
      {"its slot reused by another name", [&] { world.create("Other"); }},
      {"a template of the name", [&] { world.node(world.create("Counter")).isTemplate = true; }},
      {"the last one hidden", [&] { world.setActive(second, false); }},
      {"another made under the panel, the last one shown again",
       [&] {
         // The object first named was destroyed in an earlier case, so the id is free to reuse.
         // The shown-again second is older than this one and comes before it in creation order.
         first = world.create("Counter", panel);
         world.setActive(second, true);
       }},
      {"all gone", [&] { world.clear(); }},
      {"made again after a clear", [&] { first = world.create("Counter"); }},
  };
  for (const auto& c : cases) {
    c.make();
    test::settle(world);
    EXPECT_EQ(watched.find(world), world.findActive("Counter")) << c.change;
    ObjectId firstMade;  // hidden ones too
    // The walk skips templates but not hidden objects: once the last one is hidden, it still gives
    // second.
    for (ObjectId id : world.objectsInOrder())
      if (firstMade.none() && !world.node(id).isTemplate && world.node(id).name == "Counter") firstMade = id;
    EXPECT_EQ(watched.findAny(world), firstMade) << c.change << ", hidden ones too";
  }
  // The watched name was last looked up in the first world, so it must notice that a different one
  // is passed.
  World other;
  const ObjectId there = other.create("Counter");
  test::settle(other);
  EXPECT_EQ(watched.find(other), there) << "another world";
  EXPECT_TRUE(NamedObject().find(world).none()) << "no name finds nothing";
}

}  // namespace
}  // namespace ll
