// PrefCodec — the settings file's format: values to one checksummed text a person can read, and back.
#include "engine/save/PrefCodec.h"

#include <charconv>
#include <utility>

namespace ll {

namespace {

// ---- file format ----------------------------------------------------------------------------
//
//   LLPREFS 1\n                        format tag and version
//   i "<key>" <decimal>\n              a 32-bit int
//   s "<key>" "<text>"\n               a string
//   end <length> <16 hex digits>\n     the byte count before this line, and their FNV-1a 64
//
// Keys and texts are quoted with \\ \" \n \r \t and \xHH for the other control bytes, so every
// record is one line a person can read; other bytes, UTF-8 included, are written as they are. A
// cut anywhere loses the end line, and its length catches lines added or dropped before it. Any
// single changed byte is always caught: each FNV-1a step is a bijection of the running hash, so
// one difference can never cancel out, and the end line itself is matched exactly.

constexpr std::string_view kHeader = "LLPREFS 1\n";
constexpr std::string_view kTag = "LLPREFS ";
constexpr std::string_view kEndTag = "end ";
constexpr char kHexDigits[] = "0123456789abcdef";

uint64_t fnv1a64(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

template <class Number>
void appendNumber(std::string& out, Number value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

void appendHex16(std::string& out, uint64_t value) {
  out.append(16, '0');
  for (size_t i = out.size(); value != 0; value >>= 4) out[--i] = kHexDigits[value & 0xf];
}

// Bytes written as a backslash and a letter; the other control bytes become \xHH.
constexpr std::pair<char, char> kEscapes[] = {
    {'\\', '\\'}, {'"', '"'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}};

const std::pair<char, char>* findEscape(char c, bool byLetter) {
  for (const auto& escape : kEscapes) {
    if ((byLetter ? escape.second : escape.first) == c) return &escape;
  }
  return nullptr;
}

void appendQuoted(std::string& out, std::string_view bytes) {
  out += '"';
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (const auto* escape = findEscape(c, false)) {
      out += '\\';
      out += escape->second;
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xf];
    } else {
      out += c;
    }
  }
  out += '"';
}

// Walks one line of a file. Every read checks what is left first, so no tampered byte can reach
// past the end.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : rest_(bytes) {}
  bool done() const { return rest_.empty(); }

  bool take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  bool take(std::string_view word) {
    if (!rest_.starts_with(word)) return false;
    rest_.remove_prefix(word.size());
    return true;
  }

  // A canonical decimal (no leading zeros) no greater than `limit`.
  bool number(uint64_t limit, uint64_t& out) {
    size_t digits = 0;
    out = 0;
    while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
      uint64_t digit = static_cast<uint64_t>(rest_[digits] - '0');
      if (digit > limit || out > (limit - digit) / 10) return false;
      out = out * 10 + digit;
      ++digits;
    }
    if (digits == 0 || (digits > 1 && rest_.front() == '0')) return false;
    rest_.remove_prefix(digits);
    return true;
  }

  bool int32(int32_t& out) {
    bool negative = take('-');
    uint64_t magnitude = 0;
    if (!number(negative ? 2147483648ull : 2147483647ull, magnitude)) return false;
    if (negative && magnitude == 0) return false;
    out = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
  }

  bool quoted(std::string& out) {
    if (!take('"')) return false;
    out.clear();
    while (!rest_.empty()) {
      char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
      } else if (!escaped(out)) {
        return false;
      }
    }
    return false;
  }

 private:
  bool escaped(std::string& out) {
    if (rest_.empty()) return false;
    const char letter = rest_.front();
    rest_.remove_prefix(1);
    if (letter == 'x') return hexByte(out);
    const auto* escape = findEscape(letter, true);
    if (escape) out += escape->first;
    return escape != nullptr;
  }

  bool hexByte(std::string& out) {
    if (rest_.size() < 2) return false;
    const int high = hexValue(rest_[0]);
    const int low = hexValue(rest_[1]);
    if (high < 0 || low < 0) return false;
    rest_.remove_prefix(2);
    out += static_cast<char>(high * 16 + low);
    return true;
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  std::string_view rest_;
};

bool readRecord(std::string_view line, std::string& key, PrefValue& value) {
  Cursor in(line);
  bool isInt = in.take('i');
  if (!isInt && !in.take('s')) return false;
  if (!in.take(' ') || !in.quoted(key) || !in.take(' ')) return false;
  if (isInt) {
    int32_t number = 0;
    if (!in.int32(number)) return false;
    value = number;
  } else {
    std::string text;
    if (!in.quoted(text)) return false;
    value = std::move(text);
  }
  return in.done();
}

using Decoded = PrefCodec::Decoded;

Decoded rejected(std::string why) {
  return {{}, std::move(why)};
}

constexpr const char* kBadEnd = "its end is missing or damaged";

// Checks the end line against everything before it; empty when they agree.
std::string checkEnd(std::string_view covered, std::string_view end) {
  Cursor in(end);
  uint64_t length = 0;
  if (!in.take(kEndTag) || !in.number(UINT64_MAX, length) || !in.take(' ')) return kBadEnd;
  if (length != covered.size()) return "its recorded length does not match its contents";
  std::string hash;
  appendHex16(hash, fnv1a64(covered));
  if (!in.take(std::string_view(hash)) || !in.take('\n') || !in.done()) {
    return "its checksum does not match its contents";
  }
  return {};
}

}  // namespace

std::string PrefCodec::encode(const PrefValues& values) {
  std::string out;
  encode(values, out);
  return out;
}

// Appended piece by piece into storage the caller keeps: a save in steady play allocates nothing.
void PrefCodec::encode(const PrefValues& values, std::string& out) {
  out.assign(kHeader);
  for (const auto& [key, value] : values) {
    const auto* number = std::get_if<int32_t>(&value);
    out += number ? "i " : "s ";
    appendQuoted(out, key);
    out += ' ';
    if (number) {
      appendNumber(out, *number);
    } else {
      appendQuoted(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  seal(out);
}

void PrefCodec::seal(std::string& body) {
  const uint64_t covered = body.size(), hash = fnv1a64(body);
  body += kEndTag;
  appendNumber(body, covered);
  body += ' ';
  appendHex16(body, hash);
  body += '\n';
}

std::string_view PrefCodec::unseal(std::string_view file, std::string& error) {
  if (file.empty() || file.back() != '\n') {
    error = kBadEnd;
    return {};
  }
  const size_t endLine = file.size() < 2 ? 0 : file.rfind('\n', file.size() - 2) + 1;
  error = checkEnd(file.substr(0, endLine), file.substr(endLine));
  return error.empty() ? file.substr(0, endLine) : std::string_view();
}

PrefCodec::Decoded PrefCodec::decode(std::string_view file) {
  if (file.empty()) return rejected("the file is empty");
  if (!file.starts_with(kHeader)) {
    return rejected(file.starts_with(kTag) ? "it was written in a format this version does not know"
                                           : "it is not a settings file");
  }
  std::string error;
  const size_t endLine = unseal(file, error).size();
  if (!error.empty()) return rejected(std::move(error));
  if (endLine < kHeader.size()) return rejected(kBadEnd);
  Decoded out;
  for (size_t at = kHeader.size(); at < endLine;) {
    const size_t lineEnd = file.find('\n', at);
    std::string key;
    PrefValue value;
    if (!readRecord(file.substr(at, lineEnd - at), key, value)) {
      return rejected("a record in it is malformed");
    }
    if (!out.values.emplace(std::move(key), std::move(value)).second) {
      return rejected("a key appears in it twice");
    }
    at = lineEnd + 1;
  }
  return out;
}

}  // namespace ll
