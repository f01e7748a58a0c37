// CommandLine — one console line split into words; "double quotes" keep spaces inside a word.
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "app/Command.h"

namespace ll {

namespace {
bool space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

CommandLine::CommandLine(std::string_view text) : text_(text) {
  size_t i = 0;
  while (i < text_.size()) {
    if (space(text_[i])) {
      ++i;
      continue;
    }
    // start keeps the index of the opening quote, not of the text after it, so rest() returns a
    // quoted word with its quotes still on.
    Word word{{}, i};
    if (text_[i] == '"') {  // an unclosed quote runs to the end of the line
      size_t close = text_.find('"', i + 1);
      size_t end = close == std::string::npos ? text_.size() : close;
      // In the line a "b c" d the quotes sit at 2 and 6, so this takes 3 characters from index 3
      // and the scan goes on at 7.
      word.text = text_.substr(i + 1, end - i - 1);
      i = close == std::string::npos ? end : close + 1;
    } else {
      // A quote inside a bare word is an ordinary character, so a"b c" splits into a"b and c".
      size_t end = i;
      while (end < text_.size() && !space(text_[end])) ++end;
      word.text = text_.substr(i, end - i);
      i = end;
    }
    words_.push_back(std::move(word));
  }
}

std::string CommandLine::rest(size_t i) const {
  if (i >= words_.size()) return {};
  std::string out = text_.substr(words_[i].start);
  while (!out.empty() && space(out.back())) out.pop_back();
  return out;
}

int64_t Args::integer(size_t i, const char* name, int64_t min, int64_t max) const {
  const std::string& text = (*this)[i];
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so 12x parses as 12 and the end test is
  // what refuses it; empty text and overflow come back in ec.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw ConsoleError(std::string(name) + " must be a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", not \"" + text + "\"");
  return value;
}

double Args::number(size_t i, const char* name) const {
  const std::string& text = (*this)[i];
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads inf and nan without an error, hence the isfinite test.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw ConsoleError(std::string(name) + " must be a number, not \"" + text + "\"");
  return value;
}

}  // namespace ll
