// Script — console-like lines run in the window.
#include "platform/desktop/Script.h"

#include <fstream>
#include <sstream>

namespace ll {

namespace {

// Turns text into a list of commands, then hands them out one at a time as waits run out. parse
// reads line by line and stops at the first bad one; afterwards the caller alternates advance,
// which runs down a pending wait, with next, which returns commands until it meets a wait or the
// end.
std::string parseLine(std::istringstream& in, const std::string& verb, ScriptCommand& cmd) {
  if (verb == "press" || verb == "key" || verb == "screenshot") {
    cmd.kind = verb == "press" ? ScriptCommand::Press
                               : (verb == "key" ? ScriptCommand::Key : ScriptCommand::Screenshot);
    // Takes the rest of the line, so paths and names may contain spaces.
    std::getline(in >> std::ws, cmd.text);
    while (!cmd.text.empty() && (cmd.text.back() == ' ' || cmd.text.back() == '\r')) cmd.text.pop_back();
    return cmd.text.empty() ? verb + " needs an argument" : "";
  }
  if (verb == "wait") {
    cmd.kind = ScriptCommand::Wait;
    if (!(in >> cmd.seconds) || cmd.seconds < 0) return "wait needs a number of seconds";
    return "";
  }
  if (verb == "click") {
    cmd.kind = ScriptCommand::Click;
    if (!(in >> cmd.x >> cmd.y)) return "click needs X and Y";
    return "";
  }
  if (verb == "quit") {
    cmd.kind = ScriptCommand::Quit;
    return "";
  }
  return "unknown command '" + verb + "'";
}

}  // namespace

// On failure, out keeps the commands read before the bad line.
std::string Script::parse(const std::string& text, const std::string& label, Script& out) {
  out = Script{};
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb) || verb[0] == '#') continue;
    ScriptCommand cmd;
    cmd.line = number;
    if (std::string error = parseLine(in, verb, cmd); !error.empty())
      return label + ":" + std::to_string(number) + ": " + error;
    out.commands_.push_back(std::move(cmd));
  }
  return "";
}

std::string Script::load(const std::string& path, Script& out) {
  std::ifstream file(path);
  if (!file) return path + ": cannot be read";
  std::stringstream text;
  text << file.rdbuf();
  return parse(text.str(), path, out);
}

void Script::advance(double seconds) {
  // Only a running wait counts time down; what overshoots it carries into the next wait.
  if (waiting_ > 0) waiting_ -= seconds;
}

const ScriptCommand* Script::next() {
  while (waiting_ <= 0 && cursor_ < commands_.size()) {
    const ScriptCommand& cmd = commands_[cursor_++];
    if (cmd.kind != ScriptCommand::Wait) return &cmd;
    // Adding keeps the overshoot: at -0.2, a wait of 0.5 leaves 0.3. The pointer returned above
    // points into commands_, so it lasts only until the script is parsed again.
    waiting_ += cmd.seconds;
  }
  return nullptr;
}

}  // namespace ll
