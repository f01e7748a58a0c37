// Console — the command set of `lumberlanes sim`: runs one command line against a headless runner and
// answers with exactly one JSON reply.
#include "app/Console.h"

#include "app/ClientCommands.h"
#include "app/ReplyMatch.h"
#include "app/SceneCommands.h"

namespace ll {

namespace {

constexpr const char* kExpectUsage = "expect COMMAND => {JSON}";

template <class Visit>
void forEachCommand(Visit visit) {
  for (const Command& command : sceneCommands()) visit(command);
  for (const Command& command : clientCommands()) visit(command);
}

const Command* findCommand(const std::string& words) {
  const Command* found = nullptr;
  forEachCommand([&](const Command& command) {
    if (command.words == words) found = &command;
  });
  return found;
}

// The usage of a command word and of all its forms ("ads", "ads mode ...", ...).
std::string usageOf(const std::string& word) {
  std::string out;
  forEachCommand([&](const Command& command) {
    const std::string words = command.words;
    if (words == word || words.rfind(word + " ", 0) == 0)
      out += (out.empty() ? "" : "; ") + std::string(command.usage);
  });
  return "usage: " + out;
}

}  // namespace

Json Console::execute(std::string_view line) {
  try {
    return dispatch(line);
  } catch (const ConsoleError& error) {
    return errorReply(error.what());
  } catch (const std::exception& error) {  // a fault in the game or engine must not end the run
    return errorReply(std::string("the command failed inside the game: ") + error.what());
  }
}

Json Console::dispatch(std::string_view text) {
  CommandLine line(text);
  if (line.size() == 0) throw ConsoleError("an empty command");
  if (line.word(0) == "expect") return expect(text);
  const Command* command = line.size() > 1 ? findCommand(line.word(0) + " " + line.word(1)) : nullptr;
  const size_t taken = command ? 2 : 1;
  if (!command) command = findCommand(line.word(0));
  if (!command)
    throw ConsoleError("unknown command " + line.word(0) + " (lumberlanes --help lists every command)");
  Args args(line, taken);
  if (args.size() < command->minArgs || args.size() > command->maxArgs)
    throw ConsoleError(usageOf(taken == 2 ? command->words : line.word(0)));
  return command->run(context_, args);
}

// The separator is the first "=>" that leaves a JSON object after it, so either side may hold "=>" too.
Json Console::expect(std::string_view text) {
  const std::string_view body = text.substr(text.find("expect") + 6);
  for (size_t at = body.find("=>"); at != std::string_view::npos; at = body.find("=>", at + 2)) {
    Json expected = Json::parse(body.substr(at + 2), nullptr, false);
    if (expected.is_discarded() || !expected.is_object()) continue;
    const std::string_view command = body.substr(0, at);
    if (CommandLine(command).size() == 0) break;
    Json reply = execute(command);
    std::string why = replyMismatch(expected, reply);
    if (!why.empty()) throw ConsoleError(why + " (the whole reply: " + replyLine(reply) + ")");
    Json out = okReply();
    out["reply"] = std::move(reply);
    return out;
  }
  throw ConsoleError(std::string("usage: ") + kExpectUsage);
}

std::vector<Console::Help> Console::help() {
  std::vector<Help> out;
  forEachCommand([&](const Command& command) { out.push_back({command.usage, command.does}); });
  out.push_back(
      {kExpectUsage,
       "runs COMMAND and fails unless every key of the JSON object is in its reply with an equal value"});
  return out;
}

}  // namespace ll
