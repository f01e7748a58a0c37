// Command — one console command: the words that name it, its usage, what it does, and its handler.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "app/CommandLine.h"
#include "app/Reply.h"

namespace ll {

class HeadlessRunner;

// A command that cannot do what it was asked; its message becomes the reply's "error".
class ConsoleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the handlers share across one run.
struct ConsoleContext {
  HeadlessRunner& runner;
  bool quit = false;
};

inline constexpr size_t kRestOfLine = SIZE_MAX;

struct Command {
  const char* words;  // "frames", or "ads load" for a form of "ads"
  const char* usage;
  const char* does;
  size_t minArgs, maxArgs;  // words after the command's own
  Json (*run)(ConsoleContext&, const Args&);
};

}  // namespace ll
