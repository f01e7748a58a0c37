// The replay file: everything a game's recording holds comes back as it went in, and a file that is
// not one of ours, or not whole, is refused in plain words.
#include <gtest/gtest.h>

#include <string>

#include "engine/replay/ReplayFile.h"

namespace ll::test {
namespace {

// A sample recording is filled with values that are hard to carry over: empty strings, negative
// and fractional numbers, a number with all its 64 bits set, events on the first frame and at the
// very end. One test encodes and decodes it and compares the two member by member. The other
// spoils it in two ways, by changing bytes after encoding and by changing contents before it, and
// expects the matching fault. The sample itself has to keep the rules of decode, or neither test
// proves anything.
Replay everyKind() {
  Replay r;
  r.buildFingerprint = 0x1122334455667788ull;
  r.sceneFingerprint = 0x99aabbccddeeff00ull;
  r.sceneName = "Game";
  r.start.random = {1, 2, 3, ~0ull};
  r.start.nextGeneration = 4711;
  r.start.playTime = 123.456;
  r.start.accumulator = 0.0125;
  r.start.timeScale = 0;
  r.start.processValues = {{"Auth", 1}};
  r.start.storedValues = {{"HighScore", -7}, {"Duck", std::string("Open")}, {"Empty", std::string()}};
  // The frame counts add up to 100 + 3 + 2 + 1 = 106, which is what result.frames holds below;
  // decode refuses a recording in which the two differ. A step of 0.0 is allowed.
  r.steps = {{1.0 / 60, 100}, {1.0 / 144, 3}, {1.0 / 60, 2}, {0.0, 1}};
  r.inputs = {{0, ReplayInput::kPress, false, {3, 9}},
              {0, ReplayInput::kTap, true, {40, 2}},
              {50, ReplayInput::kPress, true, {3, 9}},
              {106, ReplayInput::kPress, false, {1, 1}}};  // just before the session ended
  // Two notes may share a frame, and 106 is the highest frame one may carry: the test of damaged
  // files moves the last note to 107 and expects a refusal.
  r.notes = {{1, ReplayNote::kServices, 0, {AdNotice::kLoaded, "", 0}},
             {1, ReplayNote::kAd, 2, {AdNotice::kFailedToLoad, "No fill", 0}},
             {7, ReplayNote::kAd, 2, {AdNotice::kEarnedReward, "coins", 10.5}},
             {7, ReplayNote::kServices, 1, {AdNotice::kFailedToLoad, "", 0}},
             {105, ReplayNote::kServices, 5, {AdNotice::kLoaded, "", 0}},
             {106, ReplayNote::kAd, 2, {AdNotice::kClosed, "", 0}}};  // as the game ended
  r.loadedAnswers = {true, false, false, true, true, false, true, false, true};
  r.result.score = 322;
  r.result.coins = -1;
  r.result.seconds = 1.75;
  r.result.frames = 106;
  r.result.reports.add(ReplayReports::kScore, "leaderboard", 322);
  return r;
}

void expectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.buildFingerprint, b.buildFingerprint);
  EXPECT_EQ(a.sceneFingerprint, b.sceneFingerprint);
  EXPECT_EQ(a.sceneName, b.sceneName);
  EXPECT_EQ(a.start.random, b.start.random);
  EXPECT_EQ(a.start.nextGeneration, b.start.nextGeneration);
  // Reals are compared exactly: 123.456 here and 1.0 / 60 in the steps must come back without any
  // rounding.
  EXPECT_EQ(a.start.playTime, b.start.playTime);
  EXPECT_EQ(a.start.accumulator, b.start.accumulator);
  EXPECT_EQ(a.start.timeScale, b.start.timeScale);
  EXPECT_EQ(a.start.processValues, b.start.processValues);
  EXPECT_EQ(a.start.storedValues, b.start.storedValues);
  // The sizes are asserted, not just expected, because the loops index both lists up to the size
  // of a's.
  ASSERT_EQ(a.steps.size(), b.steps.size());
  for (size_t i = 0; i < a.steps.size(); ++i) {
    EXPECT_EQ(a.steps[i].step, b.steps[i].step);
    EXPECT_EQ(a.steps[i].frames, b.steps[i].frames);
  }
  ASSERT_EQ(a.inputs.size(), b.inputs.size());
  for (size_t i = 0; i < a.inputs.size(); ++i) {
    EXPECT_EQ(a.inputs[i].frame, b.inputs[i].frame);
    EXPECT_EQ(a.inputs[i].kind, b.inputs[i].kind);
    EXPECT_EQ(a.inputs[i].inFrame, b.inputs[i].inFrame);
    EXPECT_EQ(a.inputs[i].target, b.inputs[i].target);
  }
  ASSERT_EQ(a.notes.size(), b.notes.size());
  for (size_t i = 0; i < a.notes.size(); ++i) {
    EXPECT_EQ(a.notes[i].frame, b.notes[i].frame) << i;
    EXPECT_EQ(a.notes[i].client, b.notes[i].client) << i;
    EXPECT_EQ(a.notes[i].index, b.notes[i].index) << i;
    EXPECT_EQ(a.notes[i].notice.kind, b.notes[i].notice.kind) << i;
    EXPECT_EQ(a.notes[i].notice.text, b.notes[i].notice.text) << i;
    EXPECT_EQ(a.notes[i].notice.amount, b.notes[i].notice.amount) << i;
  }
  EXPECT_EQ(a.loadedAnswers, b.loadedAnswers);
  EXPECT_EQ(a.result, b.result);
}

TEST(ReplayFile, EverythingRecordedComesBack) {
  const Replay original = everyKind();
  ReplayFile::Decoded decoded = ReplayFile::decode(ReplayFile::encode(original));
  ASSERT_EQ(decoded.fault, ReplayFile::Decoded::kNone) << decoded.error;
  expectSame(decoded.replay, original);
}

TEST(ReplayFile, DamagedOrForeignFilesAreRefused) {
  const std::string good = ReplayFile::encode(everyKind());
  // Encoding the altered recording afresh gives bytes that belong together, so these cases are
  // refused for what they hold and not as changed bytes.
  auto withChecksum = [](Replay r) { return ReplayFile::encode(r); };
  Replay endless = everyKind();
  // The last step runs kMaxFrames instead of 1, after 105 other frames, and the result is raised
  // to the same sum: the limit on frames is broken, but not the match of the two.
  endless.steps.back().frames = ReplayFile::kMaxFrames;
  endless.result.frames = ReplayFile::kMaxFrames + 105;
  Replay unequal = everyKind();
  unequal.result.frames = 200;  // more frames than its steps run
  Replay badStep = everyKind();
  badStep.steps[0].step = 1e9;
  Replay lateNote = everyKind();
  lateNote.notes.back().frame = 107;
  std::string otherVersion = good;
  // Nothing but this byte changes, and the answer must still be kOtherVersion, not kDamaged.
  otherVersion[4] = 2;
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  struct Case {
    const char* what;
    std::string bytes;
    ReplayFile::Decoded::Fault fault;
  };
  const Case cases[] = {
      {"empty", "", ReplayFile::Decoded::kDamaged},
      {"not a replay", "Lumber Lanes", ReplayFile::Decoded::kDamaged},
      {"cut to its header", good.substr(0, 10), ReplayFile::Decoded::kDamaged},
      {"its last byte cut", good.substr(0, good.size() - 1), ReplayFile::Decoded::kDamaged},
      {"a bit flipped", flipped, ReplayFile::Decoded::kDamaged},
      {"another version", otherVersion, ReplayFile::Decoded::kOtherVersion},
      {"larger than any replay", good + std::string(ReplayFile::kMaxBytes, '\0'),
       ReplayFile::Decoded::kDamaged},
      {"a day and more of frames", withChecksum(endless), ReplayFile::Decoded::kDamaged},
      {"steps that do not add up", withChecksum(unequal), ReplayFile::Decoded::kDamaged},
      {"a step of a billion seconds", withChecksum(badStep), ReplayFile::Decoded::kDamaged},
      {"a notification after the end", withChecksum(lateNote), ReplayFile::Decoded::kDamaged},
  };
  for (const Case& c : cases) {
    ReplayFile::Decoded decoded = ReplayFile::decode(c.bytes);
    EXPECT_EQ(decoded.fault, c.fault) << c.what;
    // A refusal has to carry a text as well as a fault.
    EXPECT_FALSE(decoded.error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace ll::test
