// CommandLine — one console line split into words; "double quotes" keep spaces inside a word.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ll {

class CommandLine {
 public:
  explicit CommandLine(std::string_view text);

  size_t size() const { return words_.size(); }
  const std::string& word(size_t i) const { return words_[i].text; }
  // The line as written from word i to its end, trailing spaces dropped; "" past the last word.
  std::string rest(size_t i) const;

 private:
  struct Word {
    std::string text;
    size_t start;
  };
  std::string text_;
  std::vector<Word> words_;
};

// The arguments of a command: the words after the command's own, read as the command needs them.
class Args {
 public:
  Args(const CommandLine& line, size_t first) : line_(line), first_(first) {}

  size_t size() const { return line_.size() - first_; }
  const std::string& operator[](size_t i) const { return line_.word(first_ + i); }
  std::string rest(size_t i) const { return line_.rest(first_ + i); }

  // Argument i as a whole number in [min, max], or a ConsoleError that names it.
  int64_t integer(size_t i, const char* name, int64_t min, int64_t max) const;
  // Argument i as a finite number.
  double number(size_t i, const char* name) const;

 private:
  const CommandLine& line_;
  size_t first_;
};

}  // namespace ll
