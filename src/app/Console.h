// Console — the command set of `lumberlanes sim`: runs one command line against a headless runner and
// answers with exactly one JSON reply.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/Command.h"
#include "app/Reply.h"

namespace ll {

class HeadlessRunner;

class Console {
 public:
  explicit Console(HeadlessRunner& runner) : context_{runner} {}

  // {"ok":true,...} or {"ok":false,"error":"<plain words>"}; nothing a command does escapes as a throw.
  Json execute(std::string_view line);
  bool quitRequested() const { return context_.quit; }

  struct Help {
    std::string usage, does;
  };
  // Every command and form, one line each, in the order --help shows them.
  static std::vector<Help> help();

 private:
  Json dispatch(std::string_view text);
  Json expect(std::string_view text);

  ConsoleContext context_;
};

}  // namespace ll
