// Script — console-like lines run in the window, for screenshots and demos:
//   press PATH      press the shown button at that object path (or with that name)
//   key NAME        a key: left, down, right, a, s, d, p, escape, enter, tab
//   click X Y       a mouse click at a reference point (1080×1920, origin bottom-left)
//   wait SECONDS    let the game run (seconds of the window's clamped frame clock)
//   screenshot FILE save what the window shows as a PNG
//   quit            close the window
// Blank lines and lines starting with # are skipped.
#pragma once
#include <string>
#include <vector>

namespace ll {

struct ScriptCommand {
  enum Kind { Press, Key, Click, Wait, Screenshot, Quit };
  Kind kind = Quit;
  std::string text;    // the path, key name or file
  float x = 0, y = 0;  // click
  double seconds = 0;  // wait
  int line = 0;
};

class Script {
 public:
  // Empty error on success; else "<label>:<line>: <what is wrong>".
  static std::string parse(const std::string& text, const std::string& label, Script& out);
  static std::string load(const std::string& path, Script& out);

  // Lets `seconds` of a pending wait pass.
  void advance(double seconds);
  // The next command when no wait is pending (waits are taken here), else null.
  const ScriptCommand* next();
  bool done() const { return cursor_ >= commands_.size() && waiting_ <= 0; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::vector<ScriptCommand> commands_;
  size_t cursor_ = 0;
  double waiting_ = 0;
};

}  // namespace ll
