// The window's script and command line: what parses, what is refused, and how waits pace commands.
#include "platform/desktop/Script.h"

#include <gtest/gtest.h>

#include "platform/desktop/DesktopOptions.h"

namespace ll {
namespace {

// Feeds scripts and argument lists in as strings and checks the commands, options and messages
// that come back. A parse returns an empty string on success and a message otherwise, so the cases
// that read a result assert on that first. The pacing cases play the part of the frame loop:
// next() hands out a command or null while a wait holds, and advance() supplies the time by hand,
// so no real clock is involved.
TEST(Script, ParsesEachCommandAndSkipsCommentsAndBlankLines) {
  Script s;
  ASSERT_EQ(Script::parse("# menu\n\npress Canvas/Menu/Play Button \nkey left\nclick 540 300\nwait 1.5\n"
                          "screenshot /tmp/a b.png\nquit\n",
                          "t.script", s),
            "");
  const auto& c = s.commands();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[0].kind, ScriptCommand::Press);
  EXPECT_EQ(c[0].text, "Canvas/Menu/Play Button") << "paths may hold spaces; trailing ones go";
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].text, "left");
  EXPECT_FLOAT_EQ(c[2].x, 540);
  EXPECT_FLOAT_EQ(c[2].y, 300);
  EXPECT_DOUBLE_EQ(c[3].seconds, 1.5);
  EXPECT_EQ(c[4].text, "/tmp/a b.png");
  EXPECT_EQ(c[5].kind, ScriptCommand::Quit);
}

TEST(Script, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"jump 3", "t:1: unknown command 'jump'"},
      {"quit\npress", "t:2: press needs an argument"},
      {"wait soon", "t:1: wait needs a number of seconds"},
      {"wait -1", "t:1: wait needs a number of seconds"},
      {"click 10", "t:1: click needs X and Y"},
  };
  for (const Case& c : cases) {
    Script s;
    // The whole message is compared, with the script's name and the line counted from 1 at its
    // front.
    EXPECT_EQ(Script::parse(c.text, "t", s), c.error) << c.text;
  }
  Script s;
  EXPECT_NE(Script::load("/nonexistent/script", s), "");
}

TEST(Script, WaitsHoldBackTheCommandsAfterThem) {
  Script s;
  ASSERT_EQ(Script::parse("key p\nwait 1\nkey a\nkey s\nwait 0.5\nquit", "t", s), "");
  const ScriptCommand* c = s.next();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->text, "p");
  // This call returns null but also starts the wait, so time counts from here.
  EXPECT_EQ(s.next(), nullptr) << "the wait has begun";
  s.advance(0.6);
  EXPECT_EQ(s.next(), nullptr);
  // 0.6 + 0.6 makes 1.2 seconds, 0.2 past the end of the first wait.
  s.advance(0.6);
  EXPECT_EQ(s.next()->text, "a");
  EXPECT_EQ(s.next()->text, "s") << "commands without a wait between them run in one frame";
  EXPECT_EQ(s.next(), nullptr);
  s.advance(0.4);  // 0.2 carried over from the first wait, so 0.5 has passed
  EXPECT_EQ(s.next()->kind, ScriptCommand::Quit);
  EXPECT_TRUE(s.done());
}

TEST(Script, TimePassingBeforeAWaitDoesNotShortenIt) {
  Script s;
  ASSERT_EQ(Script::parse("wait 1\nquit", "t", s), "");
  EXPECT_EQ(s.next(), nullptr);
  s.advance(0.5);
  EXPECT_EQ(s.next(), nullptr);
  // 0.5 + 0.5 is exactly 1: a wait ends on reaching its length, not only on passing it.
  s.advance(0.5);
  EXPECT_NE(s.next(), nullptr);
}

std::string parse(const std::vector<std::string>& args, DesktopOptions& out) {
  return DesktopOptions::parse(args, out);
}

TEST(DesktopOptions, ReadsEveryOption) {
  DesktopOptions o;
  ASSERT_EQ(parse({"--scene", "s.json", "--prefs", "p.db", "--size", "720x1280", "--fullscreen",
                   "--screenshot", "a.png", "--after", "2.5", "--script", "run.txt", "--verbose"},
                  o),
            "");
  EXPECT_EQ(o.scene, "s.json");
  EXPECT_EQ(o.prefs, "p.db");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_DOUBLE_EQ(o.after, 2.5);
  EXPECT_EQ(o.script, "run.txt");
  // The same object goes in again, so parsing has to reset it: 720x1280 from above gives way to
  // the default size.
  ASSERT_EQ(parse({}, o), "");
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
}

TEST(DesktopOptions, RefusesWhatItCannotUse) {
  // Any message will do here. An --after of 2 is refused alone, though 2.5 was accepted above
  // beside --screenshot and --script.
  std::vector<std::vector<std::string>> cases = {
      {"--windowed"},
      {"--scene"},
      {"--size", "big"},
      {"--size", "10x10"},
      {"--size", "540x960x2"},
      {"--after", "2"},
      {"--screenshot", "a.png", "--after", "-1"},
      {"--services", "127.0.0.1:8080"},
      {"--services", "http://192.168.1.5:8080"},
      {"--services", "http://127.0.0.1:8080"},  // this test's build hands in no network
  };
  for (const auto& args : cases) {
    DesktopOptions o;
    EXPECT_NE(parse(args, o), "") << args[0];
  }
}

}  // namespace
}  // namespace ll
