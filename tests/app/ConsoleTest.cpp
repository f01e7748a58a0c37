// The console on small fixture scenes: every command's reply and refusal, the forms of PATH, expect,
// restart, the simulated clients, and whole runs of `lumberlanes sim` with their exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "app/App.h"
#include "app/Console.h"
#include "app/ReplyMatch.h"
#include "engine/save/PrefStore.h"
#include "game/GameBehaviours.h"
#include "game/flow/StartGame.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// Drives the text console two ways. ConsoleOn loads a fixture scene into a headless host and feeds
// lines straight to a Console, while runLumberlanes passes arguments and standard input to runApp
// and parses its output back into replies. Steps in one list share one console, so clock, scene,
// store, log and simulated clients carry over and the order of lines matters. Client answers reach
// the scene when a frame runs, which is why scripts put "frames 1" between a decision and its
// result. Expected JSON is compared as a part of the reply, with the same replyMismatch that is
// tested here on its own.
std::string fixture(const std::string& name) {
  return sourcePath("tests/app/fixtures/" + name);
}

// Writes the text as given, replacing a file of that name, and returns the full path. The stream
// is a temporary, so it is flushed and closed at the end of its statement, before a caller can
// hand the path to a run.
std::string writeFile(const std::string& dir, const std::string& name, const std::string& text) {
  std::string path = dir + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// A console on a fixture scene, with a store of its own.
class ConsoleOn {
 public:
  // The scene has to be loaded before the Console is built on the host. A failed load is reported
  // with EXPECT, which does not leave the constructor, so the steps after it still run and may
  // fail as a consequence; read the first failure.
  explicit ConsoleOn(const std::string& scene = "Console.json") {
    HeadlessDesc desc;
    desc.scenePath = fixture(scene);
    desc.prefsPath = tempDir("console") + "/prefs";
    host = std::make_unique<HeadlessRunner>(desc);
    SceneLoadResult loaded = host->load();
    EXPECT_TRUE(loaded.ok) << loaded.message();
    console = std::make_unique<Console>(*host);
  }

  Json run(const std::string& line) { return console->execute(line); }

  // The reply is ok and holds every key of `expected` with its value.
  void check(const std::string& line, const std::string& expected) {
    // A reply without "ok" counts as a failure because the default is false. With "{}" as the
    // expected part this is the only thing checked, which is how steps say that a command merely
    // has to succeed.
    Json reply = run(line);
    EXPECT_TRUE(reply.value("ok", false)) << line << " -> " << replyLine(reply);
    EXPECT_EQ(replyMismatch(Json::parse(expected), reply), "") << line;
  }

  // Declared before the console on purpose: members are destroyed in reverse order, so the Console
  // goes first and the host it was built on outlives it.
  std::unique_ptr<HeadlessRunner> host;
  std::unique_ptr<Console> console;
};

// Both pointers are borrowed. Text built on the spot, such as ("ads load " + first + "
// ok").c_str(), stays alive only until the end of the full expression, so it may be used inside
// the call to runSteps but not in a list stored for later.
struct Step {
  const char* command;
  const char* expected;  // a part of the reply, as expect reads it
};

// A failed step does not stop the list, so one early failure can bring others after it that depend
// on the same state.
void runSteps(ConsoleOn& console, const std::vector<Step>& steps) {
  for (const Step& step : steps) console.check(step.command, step.expected);
}

// ---- commands

TEST(ConsoleCommands, EachCommandAnswersWithItsFields) {
  // One long script whose numbers build on each other. At 60 frames a second, 2 frames give
  // 0.0333333 s, 1.1 s adds 66 to reach frame 68, and 0.001 s still takes one whole frame, to 69.
  // The animator step makes it 70, or 1.1666666 s, and ten paused frames reach 80 with the time
  // unchanged. Adding a frame anywhere shifts the later figures. Reading log or sounds empties it,
  // so the second read is blank. The saved Hits is 2: one from pressing Play, one from calling
  // Hit.
  ConsoleOn c;
  runSteps(
      c,
      {
          {"frames 2", R"({"frame": 2, "time": 0.0333333})"},
          {"wait 1.1", R"({"frame": 68, "time": 1.1333333})"},  // 66 frames, not 67
          {"wait 0.001", R"({"frame": 69})"},
          // input
          {"press Canvas/Play", "{}"},
          {"field Hub Probe hits", R"({"value": 1})"},
          {"press-op Probe.Chime", R"({"button": "Canvas/Ring"})"},
          {"call Hub Probe Hush", "{}"},
          {"sounds", R"({"played": ["Door"], "stopped": ["Door"]})"},
          {"sounds", R"({"played": [], "stopped": []})"},
          {"tap Hub", "{}"},
          {"call Hub Probe Hit", "{}"},
          {"log", R"({"lines": ["Hit Hub", "Tapped Hub", "Hit Hub"]})"},
          {"log", R"({"lines": []})"},
          // objects
          {"get Hub", R"({"path": "Hub", "name": "Hub", "tag": "Probe", "active": true, "activeSelf": true,
                                  "position": [1, 2, 3], "rotation": [0, 90, 0], "text": null})"},
          {"get Canvas/Score", R"({"text": "0"})"},
          {"get Right/Pair", R"({"position": [3, 0, 0]})"},
          {"objects Wood1", R"({"objects": [{"path": "Left/Pair", "name": "Pair", "position": [-2, 0, 0]},
                                                    {"path": "Right/Pair", "name": "Pair", "position": [3, 0, 0]}]})"},
          {"call Factory Probe Spawn", "{}"},
          {"objects Crate", R"({"objects": [{"path": "Crate", "name": "Crate", "position": [0, 0, 4]}]})"},
          // fields of every kind
          {"field Hub Probe flag", R"({"value": true})"},
          {"field Hub Probe count", R"({"value": 7})"},
          {"field Hub Probe speed", R"({"value": 2.5})"},
          {"field Hub Probe note", R"({"value": "fixture-placement"})"},
          {"field Hub Probe target", R"({"value": "Door"})"},
          {"field Hub Probe targets", R"({"value": ["Left/Pair", "Right/Pair"]})"},
          {"field Hub Probe nothing", R"({"value": null})"},
          {"field Hub Probe anim", R"({"value": "Door"})"},
          {"field Hub Probe label", R"({"value": "Canvas/Score"})"},
          {"field Hub Probe weights", R"({"value": [0.5, 1.5]})"},
          {"field Hub Probe offset", R"({"value": [0, 0, 4]})"},
          {"set Hub Probe count -3", "{}"},
          {"field Hub Probe count", R"({"value": -3})"},
          {"set Hub Probe speed 0.1", "{}"},
          {"field Hub Probe speed", R"({"value": 0.1})"},
          {"set Hub Probe flag false", "{}"},
          {"field Hub Probe flag", R"({"value": false})"},
          {"set Hub Probe note two  words ", "{}"},
          {"field Hub Probe note", R"({"value": "two  words"})"},
          // the store
          {"pref Hits", R"({"value": null})"},
          {"call Hub Probe Save", "{}"},
          {"pref Hits", R"({"value": 2})"},
          {"setpref Lives int -1", "{}"},
          {"pref Lives", R"({"value": -1})"},
          {"setpref Name string Duck the Brave", "{}"},
          {"pref Name", R"({"value": "Duck the Brave"})"},
          // animators: a trigger waits until the next frame consumes it
          {"animator Door", R"({"triggers": [], "flags": {"Moving": false}, "speed": 0.5, "state": "Shut"})"},
          {"call Hub Probe Wave", "{}"},
          {"animator Door", R"({"triggers": ["Wave"], "state": "Shut"})"},
          {"frames 1", "{}"},
          {"animator Door", R"({"triggers": [], "state": "Opening"})"},
          // time scale 0: frames count on, play time stands
          {"call Hub Probe Pause", "{}"},
          {"frames 10", R"({"frame": 80, "time": 1.1666666})"},
          {"state", R"({"frame": 80, "time": 1.1666666, "timeScale": 0, "loads": 1})"},
          {"quit", "{}"},
      });
  // quit answers like any other command and leaves this flag for whoever feeds the lines; the
  // console itself does not end the process.
  EXPECT_TRUE(c.console->quitRequested());
}

TEST(ConsoleCommands, RefusalsSayWhatIsWrong) {
  // Number rows sit at or past the edge of their type: 2147483648 is one more than a 32-bit signed
  // integer holds, and 1e39 is beyond the largest float, about 3.4e38. Rows with a shortened list
  // of names, such as "Hit, Chime,", stop early so that adding operations or fields at the end
  // does not break them.
  const struct {
    const char* command;
    const char* error;  // a part of the reply's error
  } cases[] = {
      {"jump", "unknown command jump"},
      {"", "an empty command"},
      {"frames", "usage: frames N"},
      {"frames -1", "N must be a whole number from 0"},
      {"frames 2.5", "N must be a whole number"},
      {"wait soon", "S must be a number"},
      {"wait -1", "S must be from 0"},
      {"press Hub", "Hub is not a button"},
      {"press Canvas/Hidden/Button", "Canvas/Hidden/Button is not active in the hierarchy"},
      {"press-op Hit", "press-op takes Behaviour.Operation"},
      {"press-op Nobody.Hit", "there is no behaviour called Nobody"},
      {"press-op Probe.Jump", "Probe has no operation Jump (its operations: Hit, Chime,"},
      {"press-op Probe.Save", "no active button is bound to Probe.Save"},
      {"press-op Probe.Hit", "2 active buttons are bound to Probe.Hit (Canvas/Play, Canvas/Again)"},
      {"tap Ghost", "Ghost is not active in the hierarchy"},
      {"call Door Probe Hit", "Door has no Probe"},
      {"call Hub Probe", "usage: call PATH Behaviour Operation"},
      {"get Nowhere", "no object named Nowhere"},
      {"get Canvas/Nowhere", "no object at Canvas/Nowhere"},
      {"field Hub Probe colour", "Probe has no field colour (its fields: flag, count,"},
      {"set Hub Probe count 1.5", "Probe.count is a 32-bit whole number, not \"1.5\""},
      {"set Hub Probe count 3000000000", "Probe.count is a 32-bit whole number"},
      {"set Hub Probe speed fast", "Probe.speed is a number, not \"fast\""},
      {"set Hub Probe speed 1e39", "out of range for a float"},
      {"set Hub Probe flag yes", "Probe.flag is a boolean: give true or false"},
      {"set Hub Probe target Door",
       "Probe.target is a field of type object; set writes only numbers, booleans"},
      {"set Hub Probe count", "Probe.count is a 32-bit whole number, not \"\""},
      {"objects", "usage: objects TAG"},
      {"setpref Lives float 1", "usage: setpref KEY int N, or setpref KEY string S"},
      {"setpref Lives int 2147483648", "N must be a whole number from -2147483648 to 2147483647"},
      {"animator Hub", "Hub has no animator"},
      {"state now", "usage: state"},
      {"ads bogus", "usage: ads; ads mode auto|manual; ads load ID ok"},
      {"ads mode fast", "give auto or manual, not \"fast\""},
      {"ads load one ok", "ID must be a whole number"},
      {"ads load 1 ok because", "a message goes only with fail"},
      {"ads load 999 ok", ""},  // the network's own words
      {"ads watch", ""},
      {"ads close", ""},
      {"ads showfail maybe", "give on or off"},
      {"services signin maybe", "give ok or fail"},
      {"services reports", "usage: services reports ok|fail"},
      {"expect state", "usage: expect COMMAND => {JSON}"},
      {"expect state => [1]", "usage: expect COMMAND => {JSON}"},
      {"expect => {}", "usage: expect COMMAND => {JSON}"},
  };
  // All rows share one console and none is expected to be accepted, so no frame passes and each
  // refusal is judged against the scene as it was loaded.
  ConsoleOn c;
  for (const auto& [command, error] : cases) {
    Json reply = c.run(command);
    // The default is true here, the opposite of ConsoleOn::check, so a reply that lacks "ok" fails
    // instead of passing for a refusal.
    EXPECT_EQ(reply.value("ok", true), false) << command;
    // This must be an ASSERT, and contains must come first: indexing a missing key on a non-const
    // Json inserts null, and reading that as a string in the lines below would throw. A failure
    // here ends the test with the remaining rows untried.
    ASSERT_TRUE(reply.contains("error") && reply["error"].is_string()) << command;
    // Checked apart from the wording, because the substring search would accept an empty error for
    // a row that asks for no particular words.
    EXPECT_FALSE(reply["error"].get<std::string>().empty()) << command;
    EXPECT_NE(reply["error"].get<std::string>().find(error), std::string::npos)
        << command << " -> " << reply["error"].get<std::string>();
    // A refusal holds exactly "ok" and "error", so a command that refuses may not leave half of
    // its normal fields in the reply.
    EXPECT_EQ(reply.size(), 2u) << command;
  }
}

// ---- PATH

TEST(ConsolePaths, NameObjectsByHierarchyNameAndReferenceChains) {
  // A reference chain is followed from left to right. Relay's target is Hub, so
  // "Relay#Probe.target#Probe.targets[1]" reads the second item of Hub's list, Right/Pair; one
  // more "#Probe.target" leads on to Door, which has no Probe, and the chain stops there. Items
  // count from 0, so [2] is already past a list of two. A bare name prefers active objects and is
  // refused when several match, while references and full paths reach inactive objects too.
  const struct {
    const char* path;
    const char* found;  // the object's path, or a part of the error
  } cases[] = {
      {"Canvas/Hidden/Button", "Canvas/Hidden/Button"},  // a path reaches inactive objects too
      {"Score", "Canvas/Score"},
      {"Twin", "Shelf/Twin"},  // the active one of two
      {"Ghost", "Ghost"},      // the only one, inactive
      {"templates/Crate", "templates/Crate"},
      {"Pair", "Pair is ambiguous: 2 active objects match (Left/Pair, Right/Pair)"},
      {"Hub#Probe.target", "Door"},
      {"Hub#Probe.targets[1]", "Right/Pair"},
      {"Hub#Probe.anim", "Door"},
      {"Hub#Probe.label", "Canvas/Score"},
      {"Canvas/Play#Probe.target", "Canvas/Play has no Probe"},
      {"Relay#Probe.targets[0]", "Ghost"},
      {"Relay#Probe.target#Probe.targets[1]", "Right/Pair"},
      {"Relay#Probe.target#Probe.target#Probe.target", "Door has no Probe"},
      {"Hub#Probe.target#Probe.target", "Door has no Probe"},
      {"Hub#Probe.targets[2]", "Hub#Probe.targets[2]: the list has 2 items"},
      {"Hub#Probe.targets", "it is a list; pick an item with [i]"},
      {"Hub#Probe.target[0]", "only a list of objects takes [i]"},
      {"Hub#Probe.targets[x]", "a list item is written [i]"},
      {"Hub#Probe.count", "the field is of type int, not a reference"},
      {"Hub#Probe.nothing", "Hub#Probe.nothing refers to nothing"},
      {"Hub#Probe", "after # comes Behaviour.field"},
      {"#Probe.target", "a PATH must start with an object's name or path"},
  };
  ConsoleOn c;
  c.run("frames 1");
  for (const auto& [path, found] : cases) {
    Json reply = c.run(std::string("get ") + path);
    // Takes the path from an accepted reply and the error from a refused one, so a single column
    // in the table can serve both kinds of row.
    std::string got = reply.value("ok", false) ? reply.value("path", "") : reply.value("error", "");
    EXPECT_NE(got.find(found), std::string::npos) << path << " -> " << got;
  }
}

TEST(ConsolePaths, AReferenceToARemovedObjectSaysSo) {
  // Drop removes the object Relay's target refers to, Hub. The reference still resolves until a
  // frame ends, and afterwards it has its own message, different from "refers to nothing" for a
  // field that was never set. The message is compared whole here, not as a part.
  ConsoleOn c;
  c.check("frames 1", "{}");
  c.check("call Relay Probe Drop", "{}");
  c.check("get Relay#Probe.target", R"({"path": "Hub"})");  // removal waits for the frame's end
  c.check("frames 1", "{}");
  Json reply = c.run("get Relay#Probe.target");
  EXPECT_EQ(reply.value("error", ""), "Relay#Probe.target refers to an object that no longer exists");
}

// ---- expect

TEST(ConsoleExpect, MatchesEveryNamedKeyAndShowsTheFirstDifference) {
  // The first column may leave out keys at any depth, but a list must match in length, so ["a"]
  // does not match ["a","b"]. Decimals are compared with the tolerance of a float, whole numbers
  // exactly: 4000000000 and 3999999999 become the same float, so comparing them that way would
  // hide the difference. 18446744073709551614 is 2^64 - 2, the same 64 bits as a signed -2, so
  // signedness has to be respected as well.
  const struct {
    const char* expected;
    const char* actual;
    const char* mismatch;  // "" when it matches
  } cases[] = {
      {R"({})", R"({"ok": true})", ""},
      {R"({"ok": true})", R"({"ok": true, "frame": 3})", ""},
      {R"({"time": 0.1})", R"({"time": 0.100000001})", ""},  // within a 32-bit float
      {R"({"time": 0.1})", R"({"time": 0.11})", "expected time to be 0.1, got 0.11"},
      {R"({"frame": 3})", R"({"frame": 3.0})", ""},
      {R"({"value": 10000})", R"({"value": 9999})", "expected value to be 10000, got 9999"},
      {R"({"value": 4000000000})", R"({"value": 3999999999})",
       "expected value to be 4000000000, got 3999999999"},
      {R"({"value": -2})", R"({"value": 18446744073709551614})",
       "expected value to be -2, got 18446744073709551614"},
      {R"({"frame": 3})", R"({})", "expected frame to be 3, but the reply has no frame"},
      {R"({"value": "3"})", R"({"value": 3})", R"(expected value to be "3", got 3)"},
      {R"({"value": null})", R"({"value": 0})", "expected value to be null, got 0"},
      {R"({"flags": {"Moving": true}})", R"({"flags": {"Moving": true, "Dead": false}})", ""},
      {R"({"flags": {"Dead": true}})", R"({"flags": {"Moving": true}})",
       "expected flags.Dead to be true, but the reply has no flags.Dead"},
      {R"({"lines": ["a"]})", R"({"lines": ["a", "b"]})", R"(expected lines to be ["a"], got ["a","b"])"},
      {R"({"objects": [{"name": "Log"}]})", R"({"objects": [{"name": "Log", "path": "L"}]})", ""},
      {R"({"objects": [{"name": "Log"}]})", R"({"objects": [{"name": "Rock"}]})",
       R"(expected objects[0].name to be "Log", got "Rock")"},
  };
  for (const auto& [expected, actual, mismatch] : cases)
    EXPECT_EQ(replyMismatch(Json::parse(expected), Json::parse(actual)), mismatch)
        << expected << " vs " << actual;

  // From here the same matching is tried through the expect command. Only its first line runs
  // frames, so the state reply at the end still shows frame 2.
  ConsoleOn c;
  // The whole line is compared as text, which also fixes the order of the keys, the compact
  // spacing and how a float time is printed. The inner reply is the wrapped command's own,
  // complete, not just the part that was asked for.
  EXPECT_EQ(replyLine(c.run(R"(expect frames 2 => {"frame": 2})")),
            R"({"ok":true,"reply":{"ok":true,"frame":2,"time":0.033333335}})");
  c.check(R"(expect get Nowhere => {"ok": false})", "{}");  // a refusal can be what a script expects
  // The line is split at its last "=>": the command is "setpref Arrow string =>" and the JSON is
  // {}. Splitting at the first would leave "=> {}" to be read as JSON. The pref read on the next
  // line proves the arrow arrived as the value.
  c.check(R"(expect setpref Arrow string => => {})", "{}");
  c.check("pref Arrow", R"({"value": "=>"})");
  // A failed expect turns into a refusal that gives the first difference and then the whole reply,
  // so a script's output is enough to see what happened.
  Json failed = c.run(R"(expect state => {"loads": 5})");
  EXPECT_EQ(
      failed.value("error", ""),
      R"(expected loads to be 5, got 1 (the whole reply: {"ok":true,"frame":2,"time":0.033333335,"timeScale":1.0,"loads":1}))");
}

// ---- restart

TEST(ConsoleRestart, KeepsTheStoreAndStartsTheSceneAndProcessAfresh) {
  registerGameBehaviours();
  ConsoleOn c("Console.json");
  // A process value lives in the running engine and not in the store, so it is the one thing here
  // that should be lost while the pref is kept.
  c.host->engine().setProcessValue(StartGame::kAuth, 1);
  // Three things are disturbed before the restart: a pref, a field and the time scale. Afterwards
  // count is back to the scene's 7, the time scale is 1 again and loads goes from 1 to 2, while
  // the pref keeps its text.
  runSteps(c, {{"frames 1", "{}"},
               {"setpref Name string kept", "{}"},
               {"set Hub Probe count 99", "{}"},
               {"call Hub Probe Pause", "{}"},
               {"restart", "{}"},
               {"state", R"({"loads": 2, "timeScale": 1})"},
               {"field Hub Probe count", R"({"value": 7})"},
               {"pref Name", R"({"value": "kept"})"}});
  EXPECT_EQ(c.host->engine().processValue(StartGame::kAuth), 0) << "a new process has not signed in";
  // Opens a second store on the same file while the host is still running, so the value comes from
  // disk and not from the host's memory.
  EXPECT_EQ(PrefStore(c.host->prefs().path()).getString("Name"), "kept")
      << "restart flushes the store to its file";
}

// ---- the simulated clients

int lastAdId(ConsoleOn& c) {
  // Copies the list out before the temporary reply is destroyed. The last entry is taken as the
  // newest ad, and an empty list gives 0, which fails the later checks that an id is greater than
  // an earlier one.
  Json ads = c.run("ads")["ads"];
  return ads.empty() ? 0 : ads.back().value("id", 0);
}

TEST(ConsoleClients, ScriptsDecideEveryAdOutcome) {
  ConsoleOn c;
  c.check("frames 1", "{}");
  c.check("ads", R"({"ads": []})");
  c.check("call Hub Probe Ask", "{}");
  // The id is read back, not assumed to be 1, because ids go on counting and are not reused after
  // a restart.
  const std::string first = std::to_string(lastAdId(c));
  c.check(
      "ads",
      R"({"ads": [{"id": )" + first +
          R"(, "kind": "rewarded", "placement": "fixture-placement", "state": "loading", "childDirected": true}]})");
  c.check("frames 5", "{}");
  c.check("log", R"({"lines": []})");  // manual mode: nothing resolves by itself

  // Deciding an ad only queues the answer: the log stays empty right after "ads load" and gains
  // "Ad loaded" once a frame has run. Showing and watching work the same way, and the reward comes
  // between opening and closing.
  runSteps(c, {{("ads load " + first + " ok").c_str(), "{}"},
               {"log", R"({"lines": []})"},
               {"frames 1", "{}"},
               {"log", R"({"lines": ["Ad loaded"]})"},
               {"call Hub Probe Show", "{}"},
               {"frames 1", "{}"},
               {"ads", R"({"ads": [{"state": "showing"}]})"},
               {"ads watch", "{}"},
               {"frames 1", "{}"},
               {"log", R"({"lines": ["Ad opening", "Reward", "Ad closed"]})"}});

  c.check("call Hub Probe Ask", "{}");
  // Everything after "fail" is the message, spaces included. In auto mode a request is filled
  // without a decision from the script. The final log covers all the auto steps at once, since it
  // was last read before them, and the ad closed without being watched has no "Reward" between its
  // opening and closing.
  runSteps(
      c,
      {{("ads load " + std::to_string(lastAdId(c)) + " fail No fill today").c_str(), "{}"},
       {"frames 1", "{}"},
       {"log", R"({"lines": ["Ad failed to load: No fill today"]})"},
       {"ads mode auto", "{}"},
       {"call Hub Probe Ask", "{}"},
       {"frames 1", "{}"},
       {"ads showfail on Too busy", "{}"},
       {"call Hub Probe Show", "{}"},
       {"frames 1", "{}"},
       {"ads showfail off", "{}"},
       {"call Hub Probe Ask", "{}"},  // whether a failed show spends the ad is the network's business
       {"frames 1", "{}"},
       {"call Hub Probe Show", "{}"},
       {"frames 1", "{}"},
       {"ads close", "{}"},
       {"frames 1", "{}"},
       {"log",
        R"({"lines": ["Ad loaded", "Ad failed to show: Too busy", "Ad loaded", "Ad opening", "Ad closed"]})"}});
}

TEST(ConsoleClients, AfterARestartOnlyTheNewProcessesAdsAreListedAndDecided) {
  ConsoleOn c;
  c.check("frames 1", "{}");
  c.check("call Hub Probe Ask", "{}");
  const int earlier = lastAdId(c);
  c.check("restart", "{}");
  c.check("frames 1", "{}");
  const Json listed = c.run("ads");
  // Ads the new process may have asked for by itself are allowed in the list, as long as their ids
  // come after the earlier one.
  for (const Json& ad : listed["ads"]) EXPECT_GT(ad.value("id", 0), earlier) << ad;
  // An ad from before the restart is refused as unknown, so a late decision in a script cannot
  // reach the new scene.
  EXPECT_EQ(c.run("ads load " + std::to_string(earlier) + " ok").value("error", ""),
            "there is no ad " + std::to_string(earlier));
  c.check("call Hub Probe Ask", "{}");
  EXPECT_GT(lastAdId(c), earlier) << "ids are never reused";
}

TEST(ConsoleClients, ScriptsDecideSignInAndReportsAndReadWhatWasReported) {
  ConsoleOn c;
  // The outcome is set before the call that uses it, and the answer arrives with the next frame.
  // signins counts attempts, so it is 1 after the failed one and 2 after the success. Reports are
  // listed even when they are set to fail, and reading them empties the list, as the second
  // services line shows.
  runSteps(c, {{"frames 1", "{}"},
               {"services", R"({"signedIn": false, "signins": 0, "reports": [], "leaderboardShown": 0})"},
               {"services signin fail", "{}"},
               {"call Hub Probe SignIn", "{}"},
               {"frames 1", "{}"},
               {"services", R"({"signedIn": false, "signins": 1})"},
               {"services signin ok", "{}"},
               {"call Hub Probe SignIn", "{}"},
               {"frames 1", "{}"},
               {"services", R"({"signedIn": true, "signins": 2})"},
               {"services reports fail", "{}"},
               {"call Hub Probe Report", "{}"},
               {"call Hub Probe Board", "{}"},
               {"frames 1", "{}"},
               {"services", R"({"reports": [{"kind": "achievement", "id": "fixture-placement", "value": 100},
                                            {"kind": "score", "id": "fixture-placement", "value": 7}],
                                "leaderboardShown": 1})"},
               {"services", R"({"reports": []})"},
               {"log", R"({"lines": ["Sign-in failed", "Signed in", "Report failed", "Report failed"]})"}});
}

// ---- whole runs

struct RunResult {
  int status;
  std::string out, err;
  std::vector<Json> replies;
};

RunResult runLumberlanes(const std::vector<std::string>& args, const std::string& input = "") {
  // The application runs inside the test process on string streams, so no binary is needed and
  // both outputs can be looked at separately.
  std::istringstream in(input);
  std::ostringstream out, err;
  RunResult run;
  run.status = runApp(args, in, out, err);
  run.out = out.str();
  run.err = err.str();
  std::istringstream lines(run.out);
  // Parsing without exceptions turns a line that is not JSON into a discarded value. It still
  // counts as a reply and then fails the is_object check with the output printed, where a throw
  // would lose that context.
  for (std::string line; std::getline(lines, line);) run.replies.push_back(Json::parse(line, nullptr, false));
  return run;
}

TEST(ConsoleRuns, ExitStatusSaysWhetherEveryCommandSucceeded) {
  const std::string dir = tempDir("runs");
  const std::string prefs = dir + "/prefs";
  // Gives 3 replies: comments and the blank line produce none, and the carriage return on the last
  // line must not end up in the number, or "frames 2" would be refused.
  const std::string failing = writeFile(dir, "failing.sim",
                                        "# a failed command does not stop the run\n\n"
                                        "frames 1\n"
                                        "press Nowhere\n"
                                        "   # indented comments are skipped too\n"
                                        "frames 2\r\n");
  const std::string quitting = writeFile(dir, "quitting.sim", "frames 1\nquit\npress Nowhere\n");
  const std::string broken =
      writeFile(dir, "Broken.json",
                R"({"scene": "Broken", "objects": [{"name": "Hub", "behaviours": [{"type": "Nobody"}]}]})");
  const std::string scene = fixture("Console.json");
  // Status 0 means every command succeeded, 1 that the run went through but a command failed, and
  // 2 that it never got as far as a command, so there are no replies and the reason is on standard
  // error. The quitting script gives 0 with 2 replies because its bad press comes after quit and
  // is not run.
  const struct {
    std::vector<std::string> args;
    std::string input;
    int status;
    size_t replies;
    const char* err;  // a part of standard error
  } cases[] = {
      {{"sim", "--scene", scene, "--prefs", prefs, "--script", failing}, "", 1, 3, ""},
      {{"sim", "--scene", scene, "--prefs", prefs, "--script", quitting}, "", 0, 2, ""},
      {{"sim", "--scene", scene, "--prefs", prefs, "--seed", "7"}, "frames 1\nstate\n", 0, 2, ""},
      {{"sim", "--scene", broken, "--prefs", prefs}, "frames 1\n", 2, 0, "Nobody"},
      {{"sim", "--scene", dir + "/Missing.json", "--prefs", prefs}, "", 2, 0, "Missing.json"},
      {{"sim", "--scene", scene, "--script", dir + "/missing.sim"}, "", 2, 0, "cannot read the script"},
      {{"sim", "--seed", "soon"}, "", 2, 0, "--seed takes a whole number"},
      {{"sim", "--scene"}, "", 2, 0, "--scene needs a value"},
      {{"sim", "--fast"}, "", 2, 0, "unknown option --fast"},
      {{"bot", "--games", "many"}, "", 2, 0, "--games takes a whole number"},
      {{"dance"}, "", 2, 0, "unknown command dance"},
      {{}, "", 2, 0, "a command is needed"},
  };
  for (const auto& c : cases) {
    // Calling back() on an empty vector is undefined, and the last row passes no arguments at all.
    const std::string label = c.args.empty() ? "(nothing)" : c.args.back();
    RunResult run = runLumberlanes(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << label << "\n" << run.err;
    EXPECT_EQ(run.replies.size(), c.replies) << label << "\n" << run.out;
    for (const Json& reply : run.replies)
      EXPECT_TRUE(reply.is_object() && reply.contains("ok")) << label << "\n" << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << label << "\n" << run.err;
  }
  // Runs the first row again to look at single replies; the size is asserted first because they
  // are read by index. Frame 3 is 1 + 2, so the failed press between them neither stopped the run
  // nor moved the clock.
  RunResult failed = runLumberlanes(cases[0].args);
  ASSERT_EQ(failed.replies.size(), 3u);
  EXPECT_EQ(failed.replies[1].value("ok", true), false);
  EXPECT_EQ(failed.replies[2].value("frame", 0), 3) << "the command after the failure still ran";
}

TEST(ConsoleRuns, HelpListsEveryCommandOnALineOfItsOwn) {
  RunResult help = runLumberlanes({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const std::vector<std::string>& asked : {std::vector<std::string>{"play", "--help"}, {"bot", "-h"}}) {
    RunResult again = runLumberlanes(asked);
    EXPECT_EQ(again.status, 0) << asked[0] << ": " << again.err;
    EXPECT_EQ(again.out, help.out) << "a command's own --help is the same text";
  }
  std::vector<std::string> lines;
  std::istringstream text(help.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  auto listed = [&](const std::string& usage) {
    // Counts lines that start with the usage, using rfind at position 0 as a starts-with test. The
    // two spaces after it are part of the match, so a usage that is merely the beginning of a
    // longer one is not counted for it.
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind("  " + usage + "  ", 0) == 0; });
  };
  for (const char* sub : {"lumberlanes play", "lumberlanes bot", "lumberlanes sim [--scene FILE]",
                          "lumberlanes --help", "lumberlanes --version"})
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [&](const std::string& line) { return line.rfind(std::string("  ") + sub, 0) == 0; }),
        1)
        << sub;
  for (const Console::Help& command : Console::help()) EXPECT_EQ(listed(command.usage), 1) << command.usage;
  // Scripts outside this repository are written against these names.
  std::set<std::string> names;
  // A command may have several usages, so their first words go into a set. A usage without a space
  // is kept whole, since find then gives npos and substr takes everything.
  for (const Console::Help& command : Console::help())
    names.insert(command.usage.substr(0, command.usage.find(' ')));
  for (const char* name : {"frames", "wait",     "press",   "press-op", "tap",     "call",     "get",
                           "field",  "set",      "objects", "pref",     "setpref", "state",    "log",
                           "sounds", "animator", "restart", "quit",     "ads",     "services", "expect"})
    EXPECT_EQ(names.count(name), 1u) << name;

  RunResult version = runLumberlanes({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("lumberlanes ", 0), 0u);
}

// The real binary: replies alone on standard output, the log on standard error (a damaged store is logged).
TEST(ConsoleRuns, TheBinaryWritesOnlyRepliesToStandardOutput) {
  const std::string dir = tempDir("binary");
  writeFile(dir, "prefs", "{ this is not a saved store");
  // Four commands, of which "get Nowhere" is refused: hence exit status 1 and still four lines of
  // reply.
  const std::string script = writeFile(dir, "run.sim", "frames 1\nget Nowhere\nlog\nstate\n");
  // popen captures standard output only, so the shell sends standard error to a file that is read
  // at the end. Keeping the two apart is what lets the test show that no log line slips in among
  // the replies.
  const std::string command = std::string(LL_BINARY_DIR) + "/lumberlanes sim --scene " +
                              fixture("Plain.json") + " --prefs " + dir + "/prefs --script " + script +
                              " 2>" + dir + "/err";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // Reads until the pipe is at its end before pclose, which waits for the process; an undrained
  // pipe could fill up and block the writer.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // pclose returns a wait status, not the exit code, so WEXITSTATUS has a meaning only once
  // WIFEXITED has been confirmed.
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << "build the lumberlanes target before the tests";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::istringstream lines(out);
  int replies = 0;
  for (std::string line; std::getline(lines, line); ++replies)
    EXPECT_TRUE(Json::parse(line, nullptr, false).is_object()) << line;
  EXPECT_EQ(replies, 4) << out;
  std::ifstream err(dir + "/err");
  EXPECT_FALSE(std::string(std::istreambuf_iterator<char>(err), {}).empty())
      << "the store's complaint goes to standard error";
}

}  // namespace
}  // namespace ll::test
