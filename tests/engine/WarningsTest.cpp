// What the runtime says when a scene asks for something that is not there: one log line for each kind
// of fault however often it happens, and the scene carries on as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/Registry.h"
#include "support/EngineHarness.h"

namespace ll::test {
namespace {

// "Hub" carries a Probe whose fields the case fills; "Gone" is a Probe that "Hub" removes with Drop;
// "Press" is a button bound to Gone's Hit.
std::string warningScene(const std::string& probeFields) {
  return R"({"scene":"T",
    "clips":{"Still":{"length":1,"loop":true}},
    "controllers":{"Plain":{"entry":"Idle","states":{"Idle":"Still"}}},
    "objects":[
      {"name":"Hub","animator":{"controller":"Plain"},"behaviours":[{"type":"Probe","fields":{)" +
         probeFields + R"(}}]},
      {"name":"Gone","behaviours":[{"type":"Probe"}]},
      {"name":"Press","canvas":{},"button":{"onPress":[{"target":"Gone","behaviour":"Probe","op":"Hit"}]}}]})";
}

struct WarningCase {
  const char* name;
  const char* probeFields;
  const char* op;    // the Hub's operation that meets the fault; "press" presses the button
  const char* line;  // the log line, or its beginning when it ends with the loader's own message
  bool everyTime;    // a failed load is told each time; a fault of the scene's data only once
};

const WarningCase kWarnings[] = {
    {"unknown delayed-call operation", R"("note":"Nope")", "Later",
     "No operation Nope on Probe for a delayed call", false},
    {"missing spawn template", "", "Spawn", "A spawn asked for a template that does not exist", false},
    {"unknown animator trigger", R"("anim":".")", "Wave", "Animator on Hub has no trigger \"Wave\"", false},
    {"unknown animator flag", R"("anim":".")", "Raise", "Animator on Hub has no flag \"Raised\"", false},
    {"missing button target", R"("target":"Gone")", "press",
     "Press calls Probe.Hit on an object that is gone", false},
    {"scene load that fails", R"("note":"Missing")", "Load", "Scene \"Missing\" could not be loaded: ", true},
};

TEST(EngineWarnings, EachFaultIsLoggedOnceAndTheSceneCarriesOn) {
  const BehaviourKind* probe = Registry::global().find("Probe");
  for (const WarningCase& c : kWarnings) {
    SCOPED_TRACE(c.name);
    EngineHarness h(warningScene(c.probeFields));
    const ObjectId hub = h.find("Hub");
    if (std::string(c.op) == "press") {
      ASSERT_TRUE(h.engine().callOperation(hub, probe, "Drop"));
      h.frames(1);
    }
    const int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
      if (std::string(c.op) == "press")
        h.engine().press(h.find("Press"));
      else
        ASSERT_TRUE(h.engine().callOperation(hub, probe, c.op));
      h.frames(10);
    }
    const std::string line = c.line;
    const auto matches = [&line](const std::string& logged) { return logged.rfind(line, 0) == 0; };
    const long expected = c.everyTime ? attempts : 1;
    EXPECT_EQ(std::count_if(h.lines.begin(), h.lines.end(), matches), expected) << line;
    EXPECT_EQ(static_cast<long>(h.lines.size()), expected) << "and nothing else";

    // The scene is the one that was loaded, and it still runs.
    EXPECT_EQ(h.engine().loads(), 1);
    EXPECT_EQ(h.find("Hub"), hub);
    ASSERT_TRUE(h.engine().callOperation(hub, probe, "Hit"));
    EXPECT_EQ(h.lines.back(), "Hit Hub");
  }
}

// A handle kept past its object's removal, or one a lookup left empty, answers a default and changes
// nothing; each kind of call says so once, with the object's name while it is known, and every call counts.
TEST(EngineWarnings, CallsThroughStaleHandlesAreCountedAndLoggedOncePerKind) {
  EngineHarness h(warningScene(""));
  Engine& engine = h.engine();
  const ObjectId goneId = h.find("Gone");
  const BehaviourId goneProbe = engine.world().node(goneId).behaviours.front();
  engine.remove(goneId);
  h.frames(1);
  ASSERT_TRUE(h.lines.empty());

  const Object gone(&engine, goneId);
  gone.setPosition({1, 2, 3});
  gone.setPosition({4, 5, 6});
  EXPECT_EQ(gone.name(), "");
  EXPECT_FALSE(gone.activeSelf());
  gone.audio().play();
  Object(&engine, {}).setActive(true);
  engine.invoke(goneProbe, "Hit", 0);
  engine.invoke(goneProbe, "Hit", 0);
  EXPECT_FALSE(gone.valid()) << "asking whether a handle is good is not a stale call";

  EXPECT_EQ(engine.staleCalls("setPosition"), 2u);
  EXPECT_EQ(engine.staleCalls("name"), 1u);
  EXPECT_EQ(engine.staleCalls("playAudio"), 1u);
  EXPECT_EQ(engine.staleCalls("setActive"), 1u);
  EXPECT_EQ(engine.staleCalls("invoke"), 2u);
  EXPECT_EQ(engine.staleCalls(), 8u);
  const std::string counted = " (further such calls are only counted)";
  EXPECT_EQ(h.lines, (std::vector<std::string>{
                         "setPosition did nothing: \"Gone\" no longer exists" + counted,
                         "name did nothing: \"Gone\" no longer exists" + counted,
                         "activeSelf did nothing: \"Gone\" no longer exists" + counted,
                         "playAudio did nothing: \"Gone\" no longer exists" + counted,
                         "setActive did nothing: the object was never found" + counted,
                         "invoke did nothing: behaviour " + std::to_string(goneProbe.index) + ":" +
                             std::to_string(goneProbe.gen) + " no longer exists" + counted}));

  // After a new scene the old object's name is gone with its world: the handle is told by its id.
  const ObjectId hubId = h.find("Hub");
  ASSERT_TRUE(engine.loadFile(engine.scenePath()).ok);
  h.lines.clear();
  Object(&engine, hubId).translate({1, 0, 0});
  ASSERT_EQ(h.lines.size(), 1u);
  EXPECT_EQ(h.lines[0], "translate did nothing: object " + std::to_string(hubId.index) + ":" +
                            std::to_string(hubId.gen) + " no longer exists" + counted);
  EXPECT_EQ(engine.world().worldPosition(h.find("Hub")).x, 0) << "the new scene's object is not moved";
}

TEST(EngineDesc, NamesEveryMissingServiceAndTheEngineRefusesToBeMadeWithout) {
  EngineDesc desc;
  EXPECT_EQ(desc.missing(), "prefs, ads, services");
  MemoryPrefs prefs;
  desc.prefs = &prefs;
  EXPECT_EQ(desc.missing(), "ads, services");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Engine{desc}, "An engine was made without its ads, services \\(EngineDesc\\)");
}

}  // namespace
}  // namespace ll::test
