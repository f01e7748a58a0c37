// Engine semantics on small fixture scenes: lifecycle, lookups, removal, scheduling, time scale,
// contacts and template copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "host/Registry.h"
#include "support/EngineHarness.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// Runs small scenes written as inline JSON through the engine and checks what their behaviours go
// through, how often and in which order. A harness loads the scene and steps frames, while
// Recorder behaviours add lines such as "create:Hub" to a journal that the tests search. Pressing
// a button carries out its operation at once, between frames, so a check right after a press
// separates immediate effects from those that wait for a frame. The journal is shared state, and
// the test that runs two scenes in turn clears it before each.
bool journaled(const std::string& line) {
  auto& j = journal();
  return std::find(j.begin(), j.end(), line) != j.end();
}

// Only whole lines that match exactly are counted, which lets a test tell a repeated call from a
// single one.
long journalCount(const std::string& line) {
  return std::count(journal().begin(), journal().end(), line);
}

// A button that calls one Recorder operation on the object "Hub".
std::string button(const std::string& name, const std::string& op) {
  // Both arguments go into the JSON unescaped, so they must hold no quotes or backslashes. Tests
  // press the button by its id, so it needs no place on the screen.
  return R"({"name":")" + name +
         R"(","canvas":{},"button":{"onPress":[{"target":"Hub","behaviour":"Recorder","op":")" + op +
         R"("}]}})";
}

TEST(EngineLifecycle, InactiveObjectIsCreatedAndStartedWhenFirstShown) {
  // The Hub's field "other" names Hidden, and that is how the Show button reaches an object that
  // is still inactive.
  EngineHarness h(R"({"scene":"T","objects":[
    {"name":"Hub","behaviours":[{"type":"Recorder","fields":{"other":"Hidden"}}]},
    {"name":"Hidden","active":false,"behaviours":[{"type":"Recorder"},{"type":"Mover","fields":{"speed":0}}]},
    )" + button("Show", "ShowOther") +
                  R"(]})");
  h.frames(3);
  EXPECT_TRUE(journaled("create:Hub"));
  EXPECT_TRUE(journaled("start:Hub"));
  EXPECT_FALSE(journaled("create:Hidden"));
  EXPECT_FALSE(journaled("start:Hidden"));

  h.engine().press(h.find("Show"));
  EXPECT_TRUE(journaled("create:Hidden")) << "creation comes with the activation itself";
  EXPECT_FALSE(journaled("start:Hidden")) << "start waits for the frame";
  h.frames(1);
  EXPECT_EQ(journalCount("start:Hidden"), 1);
  // Further frames must not create or start the object again.
  h.frames(5);
  EXPECT_EQ(journalCount("create:Hidden"), 1);
  EXPECT_EQ(journalCount("start:Hidden"), 1);
}

TEST(EngineLifecycle, BehavioursStartInTheOrderTheSceneListsThem) {
  // B is listed before A so that an order sorted by name would fail.
  EngineHarness h(R"({"scene":"T","objects":[
    {"name":"B","behaviours":[{"type":"Recorder"}]},
    {"name":"A","behaviours":[{"type":"Recorder"}]}]})");
  h.frames(1);
  std::vector<std::string> starts;
  // Searching backwards from position 0 only matches a line that begins with the prefix.
  for (const auto& line : journal())
    if (line.rfind("start:", 0) == 0) starts.push_back(line);
  EXPECT_EQ(starts, (std::vector<std::string>{"start:B", "start:A"}));
}

TEST(EngineLookup, FindsOnlyActiveObjects) {
  // The inactive Twin comes first, so the lookup has to pass over it and go on to the second. The
  // tag tells which of the two was found.
  EngineHarness h(R"({"scene":"T","objects":[
    {"name":"Twin","active":false},
    {"name":"Parent","active":false,"children":[{"name":"Child"}]},
    {"name":"Twin","tag":"shown"}]})");
  ObjectId twin = h.find("Twin");
  ASSERT_FALSE(twin.none());
  EXPECT_EQ(h.engine().tag(twin), "shown");
  EXPECT_TRUE(h.find("Child").none()) << "an object under an inactive parent is not found";
  // Here any() is needed, as find() does not return the inactive Parent. Child was active in
  // itself all along, so showing Parent is enough.
  h.engine().setActive(h.any("Parent"), true);
  EXPECT_FALSE(h.find("Child").none());
}

// A log that removes itself on contact meets the blade and the body in one step: it stays until the
// frame ends, so both contacts reach both sides whichever of the two was created first.
TEST(EngineRemoval, TakesEffectAtTheEndOfTheFrameAfterEveryContactOfTheStep) {
  // Blade spans x from -0.8 to 0.2 and Body from -0.2 to 0.8. The log spans -0.5 to 0.5, so it
  // runs into both in the same step.
  const std::string blade =
      R"({"name":"Blade","position":[-0.3,0,0],"collider":{"size":[1,1,1]},"behaviours":[{"type":"Recorder"}]})";
  const std::string body =
      R"({"name":"Body","position":[0.3,0,0],"collider":{"size":[1,1,1]},"behaviours":[{"type":"Recorder"}]})";
  // Both creation orders are run, because with immediate removal the result would depend on which
  // contact was handled first.
  for (const auto& [first, second] : {std::pair(blade, body), std::pair(body, blade)}) {
    // The first 16 characters of the JSON contain the object's name, which tells in a failure
    // message which order was running.
    SCOPED_TRACE(first.substr(0, 16));
    journal().clear();
    EngineHarness h(R"({"scene":"T","objects":[)" + first + "," + second + R"(,
      {"name":"Log","tag":"Wood1","position":[0,0,2],"collider":{"size":[1,1,1]},"behaviours":[
        {"type":"Recorder","fields":{"note":"remove-on-contact"}},{"type":"Mover","fields":{"speed":20}}]}]})");
    ObjectId log = h.find("Log");
    // The log closes a gap of 1 unit at speed 20, so it arrives after about three frames and the
    // rest leave time for the removal.
    h.frames(12);
    for (const char* line :
         {"contact<Blade:Log", "contact<Log:Blade", "contact<Body:Log", "contact<Log:Body"})
      EXPECT_EQ(journalCount(line), 1) << line;
    // Only the start of the line is compared because more text follows the tag. Two such lines
    // mean the log's own handler ran for both contacts, the second one after it had asked to be
    // removed.
    EXPECT_EQ(std::count_if(journal().begin(), journal().end(),
                            [](const std::string& l) { return l.rfind("after-remove Wood1 ", 0) == 0; }),
              2)
        << "the removed object's tag and position are still readable in its handlers";
    EXPECT_FALSE(h.engine().alive(log)) << "from the next frame on it is gone";
  }
}

// A queued notification names its behaviour by id; a reload must not let that id name anything new.
TEST(EngineReload, IdsOfTheOldSceneNameNothingInTheNewOne) {
  EngineHarness h(R"({"scene":"T","objects":[{"name":"Hub","behaviours":[{"type":"Recorder"}]}]})");
  const BehaviourKind* recorder = Registry::global().find("Recorder");
  std::vector<ObjectId> hubs;
  std::vector<BehaviourId> owners;
  int delivered = 0;
  // Load 0 is the scene the harness opened; the two later rounds load the same file again.
  for (int load = 0; load < 3; ++load) {
    if (load > 0) {
      ASSERT_TRUE(h.engine().loadFile(h.engine().scenePath()).ok);
    }
    hubs.push_back(h.find("Hub"));
    owners.push_back(h.engine().behaviour(hubs.back(), recorder)->id());
  }
  // All three owners get a notification although two belong to scenes that are gone, so the count
  // shows whether an old id reaches a living behaviour.
  for (BehaviourId owner : owners) h.engine().notifications().post(owner, [&delivered] { ++delivered; });
  h.frames(1);
  EXPECT_EQ(delivered, 1) << "only the notification for the current scene's behaviour runs";
  for (int old = 0; old < 2; ++old) {
    EXPECT_FALSE(h.engine().alive(hubs[old])) << "load " << old;
    EXPECT_FALSE(h.engine().world().alive(owners[old])) << "load " << old;
  }
  // Equal indices show that the slot really was used again. Without that, the old ids could be
  // dead merely because nothing had taken their place.
  EXPECT_EQ(hubs[0].index, hubs[2].index) << "the same slot, told apart by its generation";
}

// A new game copies the scene's world as it was built: what the last game changed is gone, its buttons and
// fields name the new game's objects, and an edited file is read again.
TEST(EngineReload, ANewGameStartsFromTheSceneAsItsFilesHaveIt) {
  EngineHarness h(R"({"scene":"T","objects":[
    {"name":"Hub","position":[1,2,3],"behaviours":[{"type":"Recorder","fields":{"other":"Hidden"}}]},
    {"name":"Hidden","active":false,"behaviours":[{"type":"Recorder"}]},)" +
                  button("Show", "ShowOther") + "]}");
  // The checks at the top of each round look for what the round before left behind: Hidden shown
  // and Hub moved to (9, 9, 9).
  for (int game = 0; game < 3; ++game) {
    SCOPED_TRACE(game);
    EXPECT_TRUE(h.find("Hidden").none());
    EXPECT_EQ(h.engine().position(h.find("Hub")), (Vec3{1, 2, 3}));
    // If the button or the Recorder's field still held ids from the game before, this press would
    // not show the new Hidden.
    h.engine().press(h.find("Show"));
    EXPECT_FALSE(h.find("Hidden").none()) << "the button and the field name this game's objects";
    h.engine().setPosition(h.find("Hub"), {9, 9, 9});
    h.frames(2);
    ASSERT_TRUE(h.engine().loadFile(h.engine().scenePath()).ok);
  }
  // The temporary stream closes at the end of the statement, so the new text is on disk before the
  // load reads it.
  std::ofstream(h.engine().scenePath()) << R"({"scene":"T","objects":[{"name":"Edited"}]})";
  ASSERT_TRUE(h.engine().loadFile(h.engine().scenePath()).ok);
  EXPECT_FALSE(h.find("Edited").none());
  EXPECT_TRUE(h.find("Hub").none());
}

// An ad watched in the frame that quits or starts a new game must still pay: what is already queued for
// live behaviours reaches them before their scene goes, by a reload or by the engine's end.
TEST(EngineReload, QueuedNotificationsReachLiveBehavioursBeforeTheSceneGoes) {
  const BehaviourKind* recorder = Registry::global().find("Recorder");
  // Each entry tells whether the owner was alive when its notification ran. The list is declared
  // outside the block because the second entry arrives while the harness is being destroyed.
  std::vector<bool> ranAlive;
  {
    EngineHarness h(R"({"scene":"T","objects":[{"name":"Hub","behaviours":[{"type":"Recorder"}]}]})");
    const auto post = [&] {
      // The behaviour is looked up on every call, since the reload in between gives Hub a new one
      // with a new id.
      const BehaviourId owner = h.engine().behaviour(h.find("Hub"), recorder)->id();
      h.engine().notifications().post(owner,
                                      [&, owner] { ranAlive.push_back(h.engine().world().alive(owner)); });
    };
    post();
    ASSERT_TRUE(h.engine().loadFile(h.engine().scenePath()).ok);
    // No frame has run since the post, so the load itself must have delivered the notification,
    // and done so before the old behaviour went.
    EXPECT_EQ(ranAlive, std::vector<bool>{true}) << "before the reload";
    post();
  }
  EXPECT_EQ(ranAlive, (std::vector<bool>{true, true})) << "at the engine's end";
}

// A window reads the scene's files on a thread of its own while it opens: the scene in play must stay as
// it is, nothing of the prepared one may run, and loading it then must report its faults as ever.
TEST(EngineReload, APreparedSceneChangesNothingUntilItIsLoaded) {
  EngineHarness h(R"({"scene":"T","objects":[{"name":"Hub","behaviours":[{"type":"Recorder"}]}]})");
  const std::string dir = tempDir("prepared");
  std::ofstream(dir + "/Next.json")
      << R"({"scene":"N","objects":[{"name":"Next","behaviours":[{"type":"Recorder"}]}]})";
  std::ofstream(dir + "/Broken.json") << R"({"scene":"B","objects":[{"name":"Bad","position":"here"}]})";
  // The world's version and the journal's length are taken before the thread starts, so whatever
  // it changes in either shows up afterwards.
  const uint64_t version = h.engine().world().version();
  const size_t journalled = journal().size();
  // The thread is joined at once, which keeps the result repeatable: preparing happens on another
  // thread but not while frames run.
  std::thread([&] {
    h.engine().prepareScene(dir + "/Next.json");
    h.engine().prepareScene(dir + "/Broken.json");
  }).join();
  EXPECT_EQ(h.engine().world().version(), version);
  EXPECT_EQ(journal().size(), journalled) << "no behaviour of a prepared scene is created";
  EXPECT_FALSE(h.find("Hub").none());

  // Broken has a word where its position belongs. Having been prepared earlier must not hide that
  // error from the load.
  EXPECT_FALSE(h.engine().loadFile(dir + "/Broken.json").ok);
  EXPECT_FALSE(h.find("Hub").none()) << "a failed load keeps the scene in play";
  ASSERT_TRUE(h.engine().loadFile(dir + "/Next.json").ok);
  EXPECT_FALSE(h.find("Next").none());
  // A count of one also rules out that preparing the scene created the behaviour a first time.
  EXPECT_EQ(journalCount("create:Next"), 1);
}

TEST(EngineScheduling, TheSameDelayedCallNameScheduledTwiceRunsTwice) {
  EngineHarness h(R"({"scene":"T","objects":[{"name":"Hub","behaviours":[{"type":"Recorder"}]},)" +
                  button("Later", "TwiceLater") + "]}");
  h.engine().press(h.find("Later"));
  // The delay is one second, or 60 frames. Checking after 59 and again after 61 leaves a frame on
  // either side for rounding in the summed time.
  h.frames(59);
  EXPECT_EQ(journalCount("mark:Hub"), 0);
  h.frames(2);
  // Two lines from one press show that the second request neither replaced the first nor was
  // merged into it.
  EXPECT_EQ(journalCount("mark:Hub"), 2);
}

TEST(EngineScheduling, DeactivationStopsRoutines) {
  EngineHarness h(R"({"scene":"T","objects":[
    {"name":"Hub","behaviours":[{"type":"Recorder","fields":{"other":"Ticker"}}]},
    {"name":"Ticker","behaviours":[{"type":"Recorder"}]},
    {"name":"Go","canvas":{},"button":{"onPress":[{"target":"Ticker","behaviour":"Recorder","op":"Tick"}]}},
    )" + button("Hide", "HideOther") +
                  "," + button("Show", "ShowOther") + "]}");
  h.engine().press(h.find("Go"));
  EXPECT_EQ(journalCount("tick:Ticker"), 1) << "a routine's first step runs at once";
  h.frames(31);
  // The second tick shows that the routine is really running, otherwise its silence later on would
  // prove nothing.
  EXPECT_EQ(journalCount("tick:Ticker"), 2);
  // Hide and Show follow each other without a frame between them, so the deactivation itself has
  // to end the routine. Merely skipping inactive objects each frame would let it carry on.
  h.engine().press(h.find("Hide"));
  h.engine().press(h.find("Show"));
  h.frames(120);
  EXPECT_EQ(journalCount("tick:Ticker"), 2);
}

TEST(EngineTimeScale, ZeroFreezesGameTimeButNotControls) {
  EngineHarness h(R"({"scene":"T",
    "clips":{"Slide":{"length":1,"tracks":[{"path":"","property":"position","keys":[[0,0,0,0],[1,10,0,0]]}]}},
    "controllers":{"C":{"entry":"S","states":{"S":"Slide"}}},
    "objects":[{"name":"Hub","behaviours":[{"type":"Recorder"}]},
    {"name":"Slider","animator":{"controller":"C"}},
    {"name":"Runner","position":[0,0,100],"behaviours":[{"type":"Mover","fields":{"speed":10}}]},
    )" + button("Later", "TwiceLater") +
                  "," + button("Pause", "Pause") + "," + button("Resume", "Resume") + "," +
                  button("Mark", "Mark") + "]}");
  h.frames(1);
  h.engine().press(h.find("Later"));
  h.frames(30);  // half a second of the delay has passed
  h.engine().press(h.find("Pause"));
  // The reference values are read after the pause, with no frame in between, and can therefore be
  // compared exactly.
  Vec3 runner = h.engine().position(h.find("Runner"));
  Vec3 slider = h.engine().localPosition(h.find("Slider"));
  float time = h.engine().playTime();
  // Ten seconds of frames are far more than what is left of the delay, so a delayed call that
  // ignored the time scale would show.
  h.frames(600);
  EXPECT_EQ(h.engine().position(h.find("Runner")), runner) << "physics stands still";
  EXPECT_EQ(h.engine().localPosition(h.find("Slider")), slider) << "animations stand still";
  EXPECT_EQ(h.engine().playTime(), time);
  EXPECT_EQ(journalCount("mark:Hub"), 0) << "delayed calls wait";
  h.engine().press(h.find("Mark"));
  EXPECT_EQ(journalCount("mark:Hub"), 1) << "controls still work";
  h.engine().press(h.find("Resume"));
  // With the 30 frames from before the pause this makes 59 of the delay's 60. The single mark
  // counted so far comes from the Mark button.
  h.frames(29);
  EXPECT_EQ(journalCount("mark:Hub"), 1);
  h.frames(2);
  // One mark from the button and two from the delayed calls make three.
  EXPECT_EQ(journalCount("mark:Hub"), 3) << "the delayed calls resume with their remaining time";
  EXPECT_LT(h.engine().position(h.find("Runner")).z, runner.z);
}

TEST(EngineContacts, TriggersReportEntryAndExitAndSolidsBeginOnBothSides) {
  // Zone spans z from -2 to 2. Rock, 1 deep and moving at 10 units per second, enters with its
  // centre near 2.5, leaves near -2.5 and meets Wall near -5, about one second in.
  EngineHarness h(R"({"scene":"T","objects":[
    {"name":"Zone","position":[0,0,0],"collider":{"size":[4,4,4],"trigger":true},"behaviours":[{"type":"Recorder"}]},
    {"name":"Rock","position":[0,0,5],"collider":{"size":[1,1,1]},
     "behaviours":[{"type":"Recorder"},{"type":"Mover","fields":{"speed":10}}]},
    {"name":"Wall","position":[0,0,-6],"collider":{"size":[10,10,1]},"behaviours":[{"type":"Recorder"}]}]})");
  // Half a second remains after Rock reaches Wall. The expected list has each solid contact once,
  // so staying in touch must not report it again.
  h.frames(90);
  // The order is part of the check, both between the events and between the two sides of each
  // event.
  std::vector<std::string> expected{"enter<Rock:Zone", "enter<Zone:Rock",   "exit<Rock:Zone",
                                    "exit<Zone:Rock",  "contact<Wall:Rock", "contact<Rock:Wall"};
  std::vector<std::string> seen;
  // Only lines about two objects contain the "<", so this drops those for creation and start.
  for (const auto& line : journal())
    if (line.find('<') != std::string::npos) seen.push_back(line);
  EXPECT_EQ(seen, expected);
}

TEST(EngineTemplates, ACopyCarriesTheTemplatesCurrentValuesAndItsOwnReferences) {
  EngineHarness h(R"({"scene":"T","objects":[
    {"name":"Hub","behaviours":[{"type":"Recorder","fields":{"other":"templates/Coin"}}]},
    )" + button("Spawn", "SpawnOther") +
                  R"(],
    "templates":[{"name":"Coin","tag":"Coin1","behaviours":[{"type":"Mover","fields":{"speed":3}},
       {"type":"Recorder","fields":{"other":"templates/Coin/Shine"}}],
       "children":[{"name":"Shine"}]}]})");
  // Templates are left out of find(), so any() is the way to reach one by name.
  ObjectId templ = h.any("Coin");
  ASSERT_FALSE(templ.none());
  EXPECT_TRUE(h.find("Coin").none()) << "templates are never found";
  h.frames(2);
  EXPECT_FALSE(journaled("create:Coin")) << "templates never run";

  const BehaviourKind* mover = Registry::global().find("Mover");
  // A template's behaviour can be read and written although it never runs. The value set through
  // this pointer replaces the 3 from the scene text.
  Behaviour* templMover = h.engine().behaviour(templ, mover);
  *std::get<float*>(mover->field("speed")->at(*templMover)) = 7.5f;  // as a speed ramp would

  h.engine().press(h.find("Spawn"));
  ObjectId copy = h.find("Coin");
  ASSERT_FALSE(copy.none());
  EXPECT_TRUE(journaled("create:Coin"));
  Behaviour* copyMover = h.engine().behaviour(copy, mover);
  // Getting 7.5 and not 3 shows that the copy is made from the template as it is now, not from the
  // scene's JSON.
  EXPECT_EQ(*std::get<float*>(mover->field("speed")->at(*copyMover)), 7.5f);
  // The template gives no position, so these numbers come from the spawn operation.
  EXPECT_EQ(h.engine().position(copy), (Vec3{1, 2, 3}));

  const BehaviourKind* recorder = Registry::global().find("Recorder");
  // In the template this field names the template's own Shine. The copy's field must name the new
  // child instead, which the parent check confirms.
  Object shine = *std::get<Object*>(recorder->field("other")->at(*h.engine().behaviour(copy, recorder)));
  EXPECT_EQ(h.engine().parent(shine.id()), copy) << "a reference inside the template points into the copy";
}

// The pieces of a break are children of a copy that holds nothing else: it goes with the last of them,
// and only such a copy does (a scene's own group, or a copy with something of its own, stays).
TEST(EngineTemplates, ACopyThatOnlyHoldsItsChildrenGoesWithTheLastOfThem) {
  // The three cases differ in one thing each: Pieces is a copy with nothing of its own, Shown is a
  // copy with a mesh, and Group belongs to the scene.
  EngineHarness h(R"({"scene":"T","objects":[{"name":"Group","children":[{"name":"Still"}]}],
    "templates":[{"name":"Pieces","children":[{"name":"A"},{"name":"B"}]},
                 {"name":"Shown","mesh":{"shape":"box"},"children":[{"name":"C"}]}]})");
  Engine& e = h.engine();
  const ObjectId pieces = e.spawn(h.any("Pieces"), {}, {});
  const ObjectId shown = e.spawn(h.any("Shown"), {}, {});
  h.frames(1);
  // This is a copy of the child list, not a reference, so the second id stays readable after the
  // first piece has been removed.
  const std::vector<ObjectId> parts = e.world().node(pieces).children;
  ASSERT_EQ(parts.size(), 2u);
  e.remove(parts[0]);
  // Shown and Group both lose their only child here, while Pieces keeps one of two. After the
  // frame all three must still exist, each for its own reason.
  e.remove(e.world().node(shown).children[0]);
  e.remove(h.find("Still"));
  h.frames(1);
  EXPECT_TRUE(e.alive(pieces)) << "one piece still flies";
  EXPECT_TRUE(e.alive(shown)) << "it shows something of its own";
  EXPECT_FALSE(h.find("Group").none()) << "the scene's own groups are the scene's";
  // With the last piece removed, the empty copy has to be gone after the same single frame.
  e.remove(parts[1]);
  h.frames(1);
  EXPECT_FALSE(e.alive(pieces));
}

}  // namespace
}  // namespace ll::test
