// ReplayFile — the replay's small binary file.
#include "engine/replay/ReplayFile.h"

#include <cstring>
#include <type_traits>

namespace ll {

namespace {

// A replay becomes one flat string and back: four magic bytes, a two-byte version, the body, then
// an eight-byte checksum over all that precedes it. The body has no tags or field names, so each
// write function and its read twin must keep the same fields in the same order and change
// together. The result comes ahead of the steps, inputs and notifications because their readers
// check frames against its frame count. Reader keeps the first error, and decode hands out a
// replay only when none was met.
constexpr char kMagic[4] = {'L', 'L', 'R', 'P'};
constexpr size_t kHeader = sizeof kMagic + 2, kChecksum = 8;
constexpr size_t kMaxText = 1024;
// Notification indexes must stay below this, and it also caps the number of isLoaded() answers a
// file may hold.
constexpr uint32_t kMaxIndex = 1u << 20;  // ads or services calls in one game

// FNV-1a, wrapping modulo 2^64. Without the cast to unsigned char, a byte from 0x80 up could be
// sign-extended and disturb the high bits, giving another hash where char is signed.
uint64_t fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// The value's exact bit pattern, for writing and for comparing. A float fills four of the eight
// bytes, on a little-endian machine the low four, which are the ones f32 writes.
template <class T>
uint64_t bitsOf(T value) {
  static_assert(sizeof(T) <= 8 && std::is_trivially_copyable_v<T>);
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof value);
  return bits;
}

// ---- writing

class Writer {
 public:
  // Low byte first: raw(0x0102, 2) writes 02 01. At most eight bytes, since a shift by 64 is
  // undefined.
  void raw(uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  // Values below 128 take one byte, which is why deltas and list positions are stored this way.
  void varint(uint64_t value) {
    while (value >= 0x80) {
      out.push_back(static_cast<char>((value & 0x7f) | 0x80));
      value >>= 7;
    }
    out.push_back(static_cast<char>(value));
  }
  // Folds the sign into the lowest bit so that small negatives stay short as varints: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void zigzag(int64_t value) {
    varint((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
  }
  void f64(double value) { raw(bitsOf(value), 8); }
  void f32(float value) { raw(bitsOf(value), 4); }
  void text(const std::string& value) {
    varint(value.size());
    out += value;
  }
  std::string out;
};

// Each distinct frame step once, then the runs by index: a window's steps take a handful of values.
void writeSteps(Writer& w, const std::vector<ReplayStepRun>& runs) {
  // Runs of 100 frames at step A, 2 at B and 50 at A give the steps A, B and the pairs (0, 100),
  // (1, 2), (0, 50).
  std::vector<double> distinct;
  std::vector<uint32_t> index;
  for (const ReplayStepRun& run : runs) {
    // Comparing bits rather than values keeps 0.0 and -0.0 apart, so each step reads back exactly.
    // A search that finds nothing ends at the size, which is the index the new step then gets.
    size_t at = 0;
    while (at < distinct.size() && bitsOf(distinct[at]) != bitsOf(run.step)) ++at;
    if (at == distinct.size()) distinct.push_back(run.step);
    index.push_back(static_cast<uint32_t>(at));
  }
  w.varint(distinct.size());
  for (double step : distinct) w.f64(step);
  w.varint(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    w.varint(index[i]);
    w.varint(runs[i].frames);
  }
}

// The objects pressed or tapped once, then each input as the frames since the one before and one small
// number: the target's place in that list, whether it came in the frame, and its kind.
void writeInputs(Writer& w, const std::vector<ReplayInput>& inputs) {
  std::vector<ObjectId> targets;
  std::vector<uint64_t> packed;
  for (const ReplayInput& input : inputs) {
    size_t at = 0;
    while (at < targets.size() && !(targets[at] == input.target)) ++at;
    if (at == targets.size()) targets.push_back(input.target);
    // Kind in bit 0, in-frame in bit 1, the target's place above: a tap in the frame on target 3
    // is 12 + 2 + 1 = 15. There is room for two kinds only.
    packed.push_back((at << 2) | (input.inFrame ? 2u : 0u) | input.kind);
  }
  w.varint(targets.size());
  for (ObjectId id : targets) {
    w.varint(id.index);
    w.varint(id.gen);
  }
  w.varint(inputs.size());
  uint32_t frame = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    // Inputs must be in frame order: the subtraction is unsigned, so a step back would wrap to a
    // huge delta. Frames 10, 10, 25 are written as 10, 0, 15.
    w.varint(inputs[i].frame - frame);
    frame = inputs[i].frame;
    w.varint(packed[i]);
  }
}

// Each notification as one small head: the frames since the one before in its upper bits, and below,
// either a single set bit for the usual one (a services call's success, for the call after the last
// one answered), or its client, its event, and whether it has a text and whether it is for the ad or
// call that was expected (the one notified last for ads, the next one for services). Only what is not
// expected follows. A game that reports every point it scores costs a byte a result.
constexpr int kNoteFlags = 7;
// Bit 0 marks the usual note, bit 1 holds the client, bits 2 to 4 the event, bit 5 the text and
// bit 6 the expected index. An event above 7 would spill into the text bit.
constexpr uint64_t kUsual = 1, kHasText = 32, kExpected = 64;
uint64_t expectedIndex(const uint32_t (&last)[2], ReplayNote::Client client) {
  return client == ReplayNote::kAd ? last[0] : static_cast<uint32_t>(last[1] + 1);
}

void writeNotes(Writer& w, const std::vector<ReplayNote>& notes) {
  w.varint(notes.size());
  // The services entry starts at the largest value so that adding one wraps to call 0; the first
  // ad expected is 0 too. readNotes must start from the same pair, and notes must be in frame
  // order.
  uint32_t frame = 0, last[2] = {0, UINT32_MAX};
  for (const ReplayNote& note : notes) {
    const uint64_t delta = note.frame - frame;
    const bool expected = note.index == expectedIndex(last, note.client);
    frame = note.frame;
    last[note.client] = note.index;
    // A success three frames after the last note is (3 << 1) | 1 = 7. Deltas up to 63 still fit
    // one byte.
    if (expected && note.client == ReplayNote::kServices && note.notice.kind == AdNotice::kLoaded &&
        note.notice.text.empty()) {
      w.varint((delta << 1) | kUsual);
      continue;
    }
    const uint64_t flags = (static_cast<uint64_t>(note.client) << 1) |
                           (static_cast<uint64_t>(note.notice.kind) << 2) |
                           (note.notice.text.empty() ? 0 : kHasText) | (expected ? kExpected : 0);
    // Bit 0 stays clear here, which tells the reader that this is a full head. What follows has a
    // fixed order: index, text, amount, each present only when the head calls for it.
    w.varint((delta << kNoteFlags) | flags);
    if (!expected) w.varint(note.index);
    if (!note.notice.text.empty()) w.text(note.notice.text);
    if (note.notice.kind == AdNotice::kEarnedReward) w.f64(note.notice.amount);
  }
}

void writeStart(Writer& w, const ReplayStart& start) {
  // Fixed width, because a random state may use all 64 bits and a varint of that size takes ten
  // bytes.
  for (uint64_t s : start.random) w.raw(s, 8);
  w.varint(start.nextGeneration);
  w.f64(start.playTime);
  w.f64(start.accumulator);
  w.f32(start.timeScale);
  w.varint(start.processValues.size());
  for (const auto& [name, value] : start.processValues) {
    w.text(name);
    w.zigzag(value);
  }
  w.varint(start.storedValues.size());
  for (const auto& [key, value] : start.storedValues) {
    w.text(key);
    // The type byte is the variant's own index, which readStart takes as 0 for a number and 1 for
    // a text. Reordering the alternatives of PrefValue would change the format.
    w.raw(value.index(), 1);
    if (const auto* number = std::get_if<int32_t>(&value))
      w.zigzag(*number);
    else
      w.text(std::get<std::string>(value));
  }
}

void writeResult(Writer& w, const ReplayResult& result) {
  w.zigzag(result.score);
  w.zigzag(result.coins);
  w.f64(result.seconds);
  w.varint(result.frames);
  w.varint(result.reports.count);
  w.raw(result.reports.digest, 8);
  w.raw(result.stored, 8);
}

// ---- reading: every read checks what is left, and every count is held to what the bytes can hold

class Reader {
 public:
  // Keeps a view, not a copy: the bytes must outlive the reader.
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool done() const { return rest_.empty(); }
  // The first reason stays, since later errors may only follow from it. Callers can therefore read
  // several fields in a row and check failed() once, before using a value as an index.
  void fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  uint64_t raw(size_t bytes) {
    if (rest_.size() < bytes) return cut();
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
      value |= static_cast<uint64_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(bytes);
    return value;
  }
  // Ten groups of seven bits cover 64 bits, so a tenth byte that still announces another ends the
  // read with an error.
  uint64_t varint() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (rest_.empty()) return cut();
      const auto byte = static_cast<unsigned char>(rest_.front());
      rest_.remove_prefix(1);
      value |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return value;
    }
    fail("a number runs on past ten bytes");
    return 0;
  }
  // A number that must not pass `most` (what the format allows there).
  uint32_t upTo(uint64_t most, const char* what) {
    // The range is checked on the full 64 bits before narrowing, so a large number cannot pass as
    // its low half. `most` must itself fit 32 bits.
    const uint64_t value = varint();
    if (value <= most) return static_cast<uint32_t>(value);
    fail(std::string(what) + " is out of range");
    return 0;
  }
  // A count of elements of at least one byte each: never more than the bytes left.
  uint32_t count(const char* what) { return upTo(rest_.size(), what); }
  int64_t zigzag() {
    const uint64_t v = varint();
    // Undoes Writer::zigzag: 3 gives 1 ^ -1 = -2.
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  int32_t int32(const char* what) {
    const int64_t v = zigzag();
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    fail(std::string(what) + " is out of range");
    return 0;
  }
  double f64() {
    const uint64_t bits = raw(8);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  float f32() {
    const auto bits = static_cast<uint32_t>(raw(4));
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string text() {
    const uint64_t length = varint();  // held to what is left once the length itself is read
    if (length > std::min(kMaxText, rest_.size())) fail("a text runs past its end");
    // After any earlier error, too, a text reads as empty and takes no bytes beyond its length.
    if (failed()) return {};
    std::string value(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return value;
  }

 private:
  // Dropping the remaining bytes makes later reads fail at once instead of resuming at a wrong
  // place. The zero lets a read return this call directly.
  uint64_t cut() {
    fail("it is cut short");
    rest_ = {};
    return 0;
  }
  std::string_view rest_;
  std::string error_;
};

// NaN is unequal to itself, and infinity minus infinity is NaN. This relies on IEEE arithmetic, so
// a build with fast-math options could break it.
bool finite(double v) {
  return v == v && v - v == 0;
}

void readStart(Reader& r, ReplayStart& start) {
  for (uint64_t& s : start.random) s = r.raw(8);
  start.nextGeneration = r.upTo(UINT32_MAX, "the first id");
  start.playTime = r.f64();
  start.accumulator = r.f64();
  start.timeScale = r.f32();
  if (!finite(start.playTime) || !finite(start.accumulator) || !finite(start.timeScale) ||
      start.timeScale < 0)
    r.fail("the starting clock is not a time");
  for (uint32_t n = r.count("the process values"); n > 0 && !r.failed(); --n) {
    // The name is read in a statement of its own: the order in which arguments are evaluated is
    // unspecified, so two reads inside one call could swap name and value.
    std::string name = r.text();
    start.processValues.emplace_back(std::move(name), r.int32("a process value"));
  }
  for (uint32_t n = r.count("the stored values"); n > 0 && !r.failed(); --n) {
    std::string key = r.text();
    const uint64_t type = r.raw(1);
    PrefValue value;
    if (type == 0)
      value = r.int32("a stored number");
    else if (type == 1)
      value = r.text();
    else
      r.fail("a stored value has no known type");
    // emplace leaves an existing entry alone and reports false, which turns a repeated key into an
    // error rather than a silently ignored value.
    if (!r.failed() && !start.storedValues.emplace(std::move(key), std::move(value)).second)
      r.fail("a stored value is there twice");
  }
}

void readResult(Reader& r, ReplayResult& result) {
  result.score = r.int32("the score");
  result.coins = r.int32("the coins");
  result.seconds = r.f64();
  if (!finite(result.seconds) || result.seconds < 0) r.fail("the seconds of play are not a time");
  result.frames = r.upTo(ReplayFile::kMaxFrames, "the number of frames");
  result.reports.count = r.upTo(UINT32_MAX, "the number of reports");
  result.reports.digest = r.raw(8);
  result.stored = r.raw(8);
}

void readSteps(Reader& r, Replay& replay) {
  // Allocated before any step is read; count() keeps the size within the bytes left.
  std::vector<double> distinct(r.count("the frame steps"));
  for (double& step : distinct) {
    step = r.f64();
    if (!finite(step) || step < 0 || step > ReplayFile::kMaxStep) r.fail("a frame step is not a time");
  }
  uint64_t total = 0;
  for (uint32_t n = r.count("the runs of frames"); n > 0 && !r.failed(); --n) {
    // With no steps, size() - 1 would wrap to a huge limit, so the limit is 0 and the check for an
    // empty list below refuses the run.
    const uint32_t at = r.upTo(distinct.empty() ? 0 : distinct.size() - 1, "a run's step");
    const uint32_t frames = r.upTo(ReplayFile::kMaxFrames, "a run's frames");
    if (distinct.empty() || frames == 0) r.fail("a run has no step or no frames");
    // Summed in 64 bits, so many long runs cannot wrap around to the expected total.
    total += frames;
    // The guard also keeps distinct[at] from being reached when the list is empty.
    if (!r.failed()) replay.steps.push_back({distinct[at], frames});
  }
  if (!r.failed() && total != replay.result.frames) r.fail("the runs of frames do not add up to the game");
}

void readInputs(Reader& r, Replay& replay) {
  std::vector<ObjectId> targets(r.count("the input targets"));
  for (ObjectId& id : targets) {
    id.index = r.upTo(UINT32_MAX, "a target");
    id.gen = r.upTo(UINT32_MAX, "a target");
  }
  uint64_t frame = 0;
  for (uint32_t n = r.count("the inputs"); n > 0 && !r.failed(); --n) {
    frame += r.varint();
    const uint64_t packed = r.varint();
    // A frame equal to the frame count is accepted; only one beyond it is refused. The target's
    // place is checked here, before it is used as an index below.
    if (frame > replay.result.frames || (packed >> 2) >= targets.size()) {
      r.fail("an input is past the game's end or has no target");
      break;
    }
    replay.inputs.push_back({static_cast<uint32_t>(frame), static_cast<ReplayInput::Kind>(packed & 1),
                             (packed & 2) != 0, targets[packed >> 2]});
  }
}

void readNotes(Reader& r, Replay& replay) {
  uint64_t frame = 0;
  uint32_t last[2] = {0, UINT32_MAX};
  for (uint32_t n = r.count("the notifications"); n > 0 && !r.failed(); --n) {
    ReplayNote note;
    const uint64_t head = r.varint();
    uint64_t event = AdNotice::kLoaded, index = 0;
    // Such a head carries only the delta: 7 means a success three frames on, for the next services
    // call.
    if (head & kUsual) {
      frame += head >> 1;
      note.client = ReplayNote::kServices;
      index = expectedIndex(last, note.client);
    } else {
      frame += head >> kNoteFlags;
      note.client = static_cast<ReplayNote::Client>((head >> 1) & 1);
      // Kept as a plain number until the range check below, and made an enum only after it.
      event = (head >> 2) & 7;
      index = head & kExpected ? expectedIndex(last, note.client) : r.varint();
      if (head & kHasText) note.notice.text = r.text();
      if (event == AdNotice::kEarnedReward) note.notice.amount = r.f64();
    }
    if (frame > replay.result.frames || index >= kMaxIndex || event >= AdNotice::kKindCount ||
        !finite(note.notice.amount)) {
      r.fail("a notification is past the game's end or not one the clients send");
      break;
    }
    note.frame = static_cast<uint32_t>(frame);
    note.index = static_cast<uint32_t>(index);
    note.notice.kind = static_cast<AdNotice::Kind>(event);
    // Must follow every note of either form, as in writeNotes, or the next expected index would
    // differ from the one written.
    last[note.client] = note.index;
    replay.notes.push_back(std::move(note));
  }
}

void readAnswers(Reader& r, Replay& replay) {
  // Not count(): eight answers share a byte, so their number may rightly exceed the bytes left.
  const uint32_t answers = r.upTo(kMaxIndex, "the ads' answers");
  if (r.failed()) return;
  // Ten answers take (10 + 7) / 8 = 2 bytes, and only the two lowest bits of the second are used.
  for (uint32_t byte = 0; byte < (answers + 7) / 8 && !r.failed(); ++byte) {
    const uint64_t bits = r.raw(1);
    for (uint32_t bit = 0; bit < 8 && byte * 8 + bit < answers; ++bit)
      replay.loadedAnswers.push_back((bits >> bit) & 1);
  }
}

}  // namespace

std::string ReplayFile::encode(const Replay& replay) {
  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  // decode accepts this exact version only, so a change of layout needs a new number.
  w.raw(kVersion, 2);
  w.raw(replay.buildFingerprint, 8);
  w.raw(replay.sceneFingerprint, 8);
  w.text(replay.sceneName);
  writeStart(w, replay.start);
  writeResult(w, replay.result);
  writeSteps(w, replay.steps);
  writeInputs(w, replay.inputs);
  writeNotes(w, replay.notes);
  w.varint(replay.loadedAnswers.size());
  for (size_t byte = 0; byte * 8 < replay.loadedAnswers.size(); ++byte) {
    uint64_t bits = 0;
    for (size_t bit = 0; bit < 8 && byte * 8 + bit < replay.loadedAnswers.size(); ++bit)
      bits |= static_cast<uint64_t>(replay.loadedAnswers[byte * 8 + bit]) << bit;
    w.raw(bits, 1);
  }
  // The hash is computed before raw appends to the same string, so it covers everything but
  // itself, magic and version included.
  w.raw(fnv1a(w.out), kChecksum);
  // A member is not moved implicitly on return; without std::move the whole string would be
  // copied.
  return std::move(w.out);
}

ReplayFile::Decoded ReplayFile::decode(std::string_view bytes) {
  Decoded decoded;
  // Clears whatever was read so far, so a failed decode never hands out half a replay. It moves
  // `decoded` away, so each use must return at once.
  auto fault = [&decoded](Decoded::Fault kind, std::string why) {
    decoded.fault = kind;
    decoded.error = std::move(why);
    decoded.replay = {};
    return std::move(decoded);
  };
  if (bytes.size() > kMaxBytes) return fault(Decoded::kDamaged, "it is larger than any replay we write");
  // The size test comes first, as it keeps memcmp and the substr calls below within the bytes.
  if (bytes.size() < kHeader + kChecksum || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fault(Decoded::kDamaged, "it is not a replay file");
  // The version is judged before the checksum and body, so a file of another format is reported as
  // such and not as damaged.
  Reader header(bytes.substr(sizeof kMagic, 2));
  if (const uint64_t version = header.raw(2); version != kVersion)
    return fault(Decoded::kOtherVersion, "it is a replay of format version " + std::to_string(version) +
                                             "; this build reads version " + std::to_string(kVersion));
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksum);
  if (Reader(bytes.substr(body.size())).raw(kChecksum) != fnv1a(body))
    return fault(Decoded::kDamaged, "its checksum does not match: it is damaged or was changed");
  // The view ends before the checksum, so a well-formed body leaves the reader empty after the
  // last answer.
  Reader r(body.substr(kHeader));
  Replay& replay = decoded.replay;
  replay.buildFingerprint = r.raw(8);
  replay.sceneFingerprint = r.raw(8);
  replay.sceneName = r.text();
  readStart(r, replay.start);
  readResult(r, replay.result);
  readSteps(r, replay);
  readInputs(r, replay);
  readNotes(r, replay);
  readAnswers(r, replay);
  if (!r.failed() && !r.done()) r.fail("there are bytes past its end");
  if (r.failed()) return fault(Decoded::kDamaged, r.error());
  return decoded;
}

}  // namespace ll
