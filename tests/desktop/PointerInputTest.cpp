// Several fingers on the screen at once: each holds the button it went down on, presses reach the game
// in the order the fingers went down, and lifting one finger lets go of its own button only.
#include "platform/view/PointerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/standin/StandInAdNetwork.h"
#include "platform/standin/StandInGameServices.h"
#include "support/EngineHarness.h"

namespace ll {
namespace {

// Three buttons side by side across a 1080×1920 window, each logging "Hit <name>" when pressed.
std::string pad() {
  std::string children;
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    const std::string name = names[i], x0 = std::to_string(i / 3.0), x1 = std::to_string((i + 1) / 3.0);
    if (i) children += ",";
    children += R"({"name":")" + name + R"(","ui":{"anchorMin":[)" + x0 + R"(,0],"anchorMax":[)" + x1 +
                R"(,1]},"button":{"onPress":[{"target":"Pad/)" + name +
                R"(","behaviour":"Probe","op":"Hit"}]},"behaviours":[{"type":"Probe"}]})";
  }
  return R"({"scene":"T","objects":[{"name":"Pad","canvas":{},"children":[)" + children + "]}]}";
}

struct Fingers {
  test::EngineHarness host{pad()};
  StandInAdNetwork ads{StandInAdNetwork::Options{}};
  StandInGameServices services{StandInGameServices::Options{}};
  UiLayout layout;
  StandInScreens screens{ads, services};
  PointerInput input{host.engine(), layout, &screens};

  void down(int pointer, char button) {
    input.pointerDown((static_cast<float>(button - 'A') + 0.5f) * 360, 960, pointer);
  }
  // The buttons drawn pressed, as letters.
  std::string held() {
    std::string out;
    for (const char* name : {"A", "B", "C"}) {
      const Node& n = host.engine().world().node(host.any(name));
      if (n.button->pressed) out += name;
    }
    return out;
  }
  // The presses the game ran in the last frame, as letters in order.
  std::string pressed() {
    std::string out;
    for (const std::string& line : host.lines)
      if (line.rfind("Hit ", 0) == 0) out += line.back();
    host.lines.clear();
    return out;
  }
};

// A finger's step: "d1A" puts finger 1 down on A, "u1" lifts finger 1.
struct Case {
  const char* what;
  std::vector<std::string> steps;
  std::string pressed;  // in the order the game ran them
  std::string held;     // still drawn pressed at the end
};

TEST(PointerInput, EachFingerHoldsItsOwnButton) {
  const Case cases[] = {
      {"three fingers at once press in the order they went down", {"d3C", "d1A", "d2B"}, "CAB", "ABC"},
      {"lifting one finger keeps the others held", {"d1A", "d2B", "d3C", "u2"}, "ABC", "AC"},
      {"lifts in any order", {"d1A", "d2B", "u1", "u2"}, "AB", ""},
      {"a lifted id goes down again on another button", {"d1A", "d2B", "u1", "d1C"}, "ABC", "BC"},
      {"an id down again without a lift lets go of its old button", {"d1A", "d2B", "d1C"}, "ABC", "BC"},
      {"two fingers on one button: it stays held until both lift", {"d1A", "d2A", "u1"}, "AA", "A"},
      {"the last of two fingers on one button lets it go", {"d1A", "d2A", "u2", "u1"}, "AA", ""},
      {"lifting a finger that holds nothing changes nothing", {"d1A", "u7"}, "A", "A"},
  };
  for (const Case& c : cases) {
    Fingers f;
    for (const std::string& step : c.steps) {
      const int pointer = step[1] - '0';
      step[0] == 'd' ? f.down(pointer, step[2]) : f.input.pointerUp(pointer);
    }
    f.host.frames(1);
    EXPECT_EQ(f.pressed(), c.pressed) << c.what;
    EXPECT_EQ(f.held(), c.held) << c.what;
  }
}

TEST(PointerInput, LosingFocusLetsGoOfEveryFinger) {
  Fingers f;
  f.down(1, 'A');
  f.down(2, 'C');
  f.input.focusLost();
  EXPECT_EQ(f.held(), "");
  f.input.pointerUp(1);
  f.down(1, 'B');
  EXPECT_EQ(f.held(), "B") << "the ids are free again";
}

}  // namespace
}  // namespace ll
