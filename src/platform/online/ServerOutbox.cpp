// ServerOutbox — what the server's client keeps in its file, and the file's format.
#include "platform/online/ServerOutbox.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/save/PrefCodec.h"
#include "platform/standin/DisplayName.h"

namespace ll {

namespace {

// This header, then a line for each thing kept, the kind's word first:
//   account PLAYER TOKEN          name NAME              unlocked ACHIEVEMENT
//   achievement ACHIEVEMENT PERCENT    score SUBMISSION LEADERBOARD SCORE REPLAY-IN-HEX
//   rename NAME (a name not sent yet)  checking SUBMISSION LEADERBOARD SCORE
// then the settings file's end line, which catches a cut or a changed byte.
const std::string kHeader = "lumberlanes-server 1";

// Two digits per byte, high half first, so byte 0xaf becomes "af". The loop variable is unsigned
// because a negative char shifted right would index before kDigits.
void hexTo(std::string& text, const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
}

// Takes upper or lower case digits. Empty text gives an empty string, not a failure.
std::optional<std::string> unhex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes(text.size() / 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
    // A pair such as "1g" parses as 1 without an error but stops one character early, so the end
    // has to be checked too.
    if (error != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
    bytes[i] = static_cast<char>(value);
  }
  return bytes;
}

// Splits at single spaces into at most `most` pieces, the last keeping whatever is left: with 4,
// "a b c d e" gives "a", "b", "c", "d e". The views point into `line`, so they must not outlive
// it.
std::vector<std::string_view> words(std::string_view line, size_t most) {
  std::vector<std::string_view> out;
  while (!line.empty() && out.size() + 1 < most) {
    const size_t space = line.find(' ');
    out.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// The number must fill the whole text: "12x", an empty text and a value beyond int64_t all give
// nothing.
std::optional<int64_t> whole(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> percent(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The range test is written as a negation so that "nan", which strtod accepts, fails it as well.
  if (copy.empty() || end != copy.c_str() + copy.size() || !(value >= 0 && value <= 100)) return std::nullopt;
  return value;
}

// Accepts only a name that displayName would leave unchanged: " Ann" is trimmed to "Ann", differs,
// and is refused.
bool isName(std::string_view text) {
  const std::optional<std::string> clean = displayName(text);
  return clean && *clean == text;
}

}  // namespace

// With no spaces or line breaks allowed, an identifier always stays one word of its line.
bool ServerOutbox::plainId(const std::string& id) {
  return !id.empty() && id.size() <= 100 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.';
  });
}

// Nothing is checked here: an identifier that fails plainId, or a name that fails isName, would
// make read refuse the whole file.
void ServerOutbox::write(std::string& text) const {
  text.assign(kHeader) += '\n';
  if (!token.empty()) text.append("account ").append(player).append(" ").append(token) += '\n';
  if (!name.empty()) text.append("name ").append(name) += '\n';
  for (const std::string& id : unlocked) text.append("unlocked ").append(id) += '\n';
  for (const OutboxReport& r : reports) {
    if (r.kind == OutboxReport::Kind::kAchievement) {
      char value[32];
      // Seventeen significant digits bring back exactly the same double.
      std::snprintf(value, sizeof value, "%.17g", r.value);
      text.append("achievement ").append(r.id).append(" ").append(value) += '\n';
    } else if (r.kind == OutboxReport::Kind::kName) {
      text.append("rename ").append(r.id) += '\n';
    } else if (!r.replay.empty()) {
      text.append("score ").append(r.submission).append(" ").append(r.id).append(" ");
      // The cast writes 1234.0 as "1234"; a decimal point would fail whole() on reading.
      text.append(std::to_string(static_cast<int64_t>(r.value))).append(" ");
      hexTo(text, r.replay);
      text += '\n';
    }
  }
  for (const OutboxCheck& c : checking)
    text.append("checking ")
        .append(c.submission)
        .append(" ")
        .append(c.leaderboard)
        .append(" ")
        .append(std::to_string(c.score)) += '\n';
  PrefCodec::seal(text);
}

// Lines add to what this object already holds, so start from an empty one: a name or token already
// set makes the file's own line count as repeated.
std::string ServerOutbox::read(const std::string& text) {
  std::string error;
  const std::string_view body = PrefCodec::unseal(text, error);
  if (!error.empty()) return error;
  // nextLine relies on this final line break. Without one, find gives npos, end + 1 wraps to 0,
  // nothing is removed and the loop below would never end.
  if (body.empty() || body.back() != '\n') return "it is empty or cut short";
  std::string_view rest = body;
  const auto nextLine = [&rest] {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return line;
  };
  if (nextLine() != kHeader) return "it does not start with \"" + kHeader + "\"";
  for (int number = 2; !rest.empty(); ++number) {
    // Lines before a bad one are already stored by then, hence the reset of the whole object.
    if (readLine(nextLine())) continue;
    *this = {};
    return "line " + std::to_string(number) + " is damaged or repeated";
  }
  return "";
}

bool ServerOutbox::readLine(std::string_view line) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  const std::string_view kind = line.substr(0, space), rest = line.substr(space + 1);
  // Names are handled before the split into words because they may hold spaces, as in "name Ann
  // Lee".
  if (kind == "name" || kind == "rename") {
    if (!isName(rest)) return false;
    if (kind == "rename") {
      OutboxReport r;
      r.kind = OutboxReport::Kind::kName;
      r.id = rest;
      reports.push_back(std::move(r));
      return true;
    }
    // A second name is refused, while several renames may wait in the queue.
    if (!name.empty()) return false;
    name = rest;
    return true;
  }
  // Four is the largest field count. An extra word makes a shorter kind's count wrong, or leaves a
  // space in the score's hex, which unhex refuses.
  const std::vector<std::string_view> w = words(rest, 4);
  const auto id = [&w](size_t i) { return i < w.size() && plainId(std::string(w[i])); };
  if (kind == "account" && w.size() == 2 && id(0) && id(1) && token.empty()) {
    player = w[0];
    token = w[1];
    return true;
  }
  // insert reports false for an achievement already in the set, so a repeated line counts as
  // damage.
  if (kind == "unlocked" && w.size() == 1 && id(0)) return unlocked.insert(std::string(w[0])).second;
  if (kind == "achievement" && w.size() == 2 && id(0) && percent(w[1])) {
    OutboxReport r;
    r.id = w[0];
    r.value = *percent(w[1]);
    reports.push_back(std::move(r));
    return true;
  }
  if (kind == "score" && w.size() == 4 && id(0) && id(1) && whole(w[2])) {
    std::optional<std::string> replay = unhex(w[3]);
    if (!replay || replay->empty()) return false;
    // The owner, handler and serial keep their defaults, since the file holds none of them.
    OutboxReport r;
    r.kind = OutboxReport::Kind::kScore;
    r.submission = w[0];
    r.id = w[1];
    r.value = static_cast<double>(*whole(w[2]));
    r.replay = std::move(*replay);
    reports.push_back(std::move(r));
    return true;
  }
  if (kind == "checking" && w.size() == 3 && id(0) && id(1) && whole(w[2])) {
    checking.push_back({std::string(w[0]), std::string(w[1]), *whole(w[2])});
    return true;
  }
  // An unknown kind, a wrong word count or a bad field ends here, and read then rejects the entire
  // file.
  return false;
}

}  // namespace ll
