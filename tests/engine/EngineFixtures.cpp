// EngineFixtures — behaviours that write what the host does to them into the journal.
#include <gtest/gtest.h>

#include "host/Registry.h"
#include "support/EngineHarness.h"

namespace ll::test {

namespace {

// Journals its lifecycle and contacts, and offers operations the tests press or schedule.
class Recorder : public Behaviour {
 public:
  int32_t count = 0;
  float speed = 1;
  std::string note;
  Object other;
  std::vector<Object> many;

  void onCreate() override { write("create"); }
  void onStart() override { write("start"); }
  void onContact(Object with) override {
    // write() adds this object's own name at the end, so "contact<Blade:Log" is the line Log
    // writes when it touches Blade.
    write("contact<" + with.name());
    if (note == "remove-on-contact") {
      // The tag and position are read after remove() on purpose: removal waits for the end of the
      // frame, so the object must still answer here.
      remove(object());
      write("after-remove " + object().tag() + " " + std::to_string(object().position().z));
    }
  }
  void onTriggerEnter(Object with) override { write("enter<" + with.name()); }
  void onTriggerExit(Object with) override { write("exit<" + with.name()); }
  void onTap() override { write("tap"); }

  void Mark() {
    ++count;
    write("mark");
  }
  void TwiceLater() {
    invoke("Mark", 1.0f);
    invoke("Mark", 1.0f);
  }
  void Tick() {
    // The first step runs inside this call. Returning 0.5 asks for the next step half a second
    // later, and since an empty optional is never returned, the routine does not end by itself.
    // The lambda holds this, so it must not outlive the behaviour.
    startRoutine([this]() -> std::optional<float> {
      ++count;
      write("tick");
      return 0.5f;
    });
  }
  void Pause() { rt().setTimeScale(0); }
  void Resume() { rt().setTimeScale(1); }
  void HideOther() { other.setActive(false); }
  void ShowOther() { other.setActive(true); }
  void SpawnOther() {
    Object copy = spawn(other, {1, 2, 3}, {0, 90, 0});
    write("spawned " + copy.name());
  }

  static void bind(Binder<Recorder>& b) {
    b.field("count", &Recorder::count);
    b.field("speed", &Recorder::speed);
    b.field("note", &Recorder::note);
    b.field("other", &Recorder::other);
    b.field("many", &Recorder::many);
    b.op("Mark", &Recorder::Mark);
    b.op("TwiceLater", &Recorder::TwiceLater);
    b.op("Tick", &Recorder::Tick);
    b.op("Pause", &Recorder::Pause);
    b.op("Resume", &Recorder::Resume);
    b.op("HideOther", &Recorder::HideOther);
    b.op("ShowOther", &Recorder::ShowOther);
    b.op("SpawnOther", &Recorder::SpawnOther);
  }

 private:
  void write(const std::string& what) { journal().push_back(what + ":" + object().name()); }
};

// Moves its object along z every physics step, like a lane object.
class Mover : public Behaviour {
 public:
  float speed = 10;
  // The distance is scaled by the step's length: speed 10 means 10 units per second towards
  // negative z, whatever the step rate.
  void onStep() override { object().translate({0, 0, -speed * rt().stepTime()}); }
  static void bind(Binder<Mover>& b) { b.field("speed", &Mover::speed); }
};

// Every engine test's scene may use the fixtures.
class EngineFixtures : public ::testing::Environment {
 public:
  // gtest runs this before the first test, so both type names are known by the time a harness
  // loads a scene that uses them.
  void SetUp() override {
    Registry::global().add<Recorder>("Recorder");
    Registry::global().add<Mover>("Mover");
  }
};

// The initializer registers the environment before main starts the tests. gtest takes ownership of
// the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kFixtures =
    ::testing::AddGlobalTestEnvironment(new EngineFixtures);

}  // namespace

}  // namespace ll::test
