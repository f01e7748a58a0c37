// PrefStore — the preference store on disk: instant writes in memory, atomic durable saves behind the frame.
#include "engine/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace ll {

namespace {

using Values = std::map<std::string, PrefValue>;

// The game's own settings are a few hundred bytes. Anything this big was not written by us, and
// refusing it bounds what a tampered file can make us allocate.
constexpr size_t kMaxFileBytes = 1 << 20;
// Long enough to fold a burst of writes (a game over sets several keys) into one save, short
// enough that a crash loses only a fraction of a second.
constexpr auto kCoalesce = std::chrono::milliseconds(50);

std::string errnoText(int err) {
  return std::system_category().message(err);
}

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

std::string hex16(uint64_t value) {
  std::string text(16, '0');
  for (size_t i = 16; i-- > 0; value >>= 4) text[i] = kHexDigits[value & 0xf];
  return text;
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

std::string encode(const Values& values) {
  std::string out(kHeader);
  for (const auto& [key, value] : values) {
    const auto* number = std::get_if<int32_t>(&value);
    out += number ? "i " : "s ";
    appendQuoted(out, key);
    out += ' ';
    if (number) {
      out += std::to_string(*number);
    } else {
      appendQuoted(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  out += std::string(kEndTag) + std::to_string(out.size()) + ' ' + hex16(fnv1a64(out)) + '\n';
  return out;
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

// The values of a file, or in plain words why it cannot be trusted.
struct Decoded {
  Values values;
  std::string error;
};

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
  if (!in.take(std::string_view(hex16(fnv1a64(covered)))) || !in.take('\n') || !in.done()) {
    return "its checksum does not match its contents";
  }
  return {};
}

Decoded decode(std::string_view file) {
  if (file.empty()) return rejected("the file is empty");
  if (!file.starts_with(kHeader)) {
    return rejected(file.starts_with(kTag) ? "it was written in a format this version does not know"
                                           : "it is not a settings file");
  }
  if (file.back() != '\n') return rejected(kBadEnd);
  const size_t endLine = file.rfind('\n', file.size() - 2) + 1;
  if (endLine < kHeader.size()) return rejected(kBadEnd);
  if (std::string error = checkEnd(file.substr(0, endLine), file.substr(endLine)); !error.empty()) {
    return rejected(std::move(error));
  }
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

// ---- files ----------------------------------------------------------------------------------

struct FileRead {
  enum Status { kMissing, kRead, kUnreadable } status = kMissing;
  std::string bytes;
  bool tooLarge = false;
  std::string error;
};

FileRead readFile(const std::string& path) {
  FileRead out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A folder in the path that is not one means nothing was ever saved there either.
    if (errno == ENOENT || errno == ENOTDIR) return out;
    out.status = FileRead::kUnreadable;
    out.error = errnoText(errno);
    return out;
  }
  out.status = FileRead::kRead;
  char chunk[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out.status = FileRead::kUnreadable;
      out.error = errnoText(errno);
      break;
    }
    if (got == 0) break;
    out.bytes.append(chunk, static_cast<size_t>(got));
    if (out.bytes.size() > kMaxFileBytes) {
      out.tooLarge = true;
      break;
    }
  }
  ::close(fd);
  return out;
}

// Moves a file out of the way under a name no earlier kept file has, so it can still be looked at
// and is never saved over. Empty with `error` set when it cannot be moved.
std::string keepAside(const std::string& path, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "unknown-time";
  if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + stamp;
  for (int n = 1; n <= 1000; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat taken;
    if (::lstat(name.c_str(), &taken) == 0) continue;
    if (::rename(path.c_str(), name.c_str()) == 0) return name;
    error = errnoText(errno);
    return {};
  }
  error = "too many settings files are already kept aside";
  return {};
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return 0;
}

int writeDurably(const std::string& name, std::string_view bytes) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int err = writeAll(fd, bytes);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot sync a folder; the new file's own data is already safe by then.
  ::fsync(fd);
  ::close(fd);
}

// The old file stays whole until the new one is complete on disk: write a temporary beside it,
// sync it, rename it over the old one, then sync the folder so the rename itself is kept.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "the folder " + folder.string() + " cannot be made: " + ec.message();
    return false;
  }
  const std::string temporary = path + ".tmp";
  int err = writeDurably(temporary, bytes);
  if (err == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temporary.c_str());
    error = errnoText(err);
    return false;
  }
  syncFolder(folder.string());
  return true;
}

}  // namespace

// ---- the store ------------------------------------------------------------------------------

struct PrefStore::Impl {
  Impl(std::string file, std::function<void(const std::string&)> logLine)
      : path(std::move(file)), log(std::move(logLine)) {}
  ~Impl();

  void say(const std::string& line);
  void load();
  void set(const std::string& key, PrefValue value);
  template <typename T>
  T read(const std::string& key) const;
  void flush();

  void runWriter();
  void saveOnce(std::unique_lock<std::mutex>& lock);
  bool save(const Values& snapshot);
  bool flushWanted() const { return flushRequests != flushesServed; }

  const std::string path;
  const std::function<void(const std::string&)> log;
  std::mutex logMutex;  // the callback hears one line at a time, from whichever thread

  mutable std::mutex mutex;
  std::condition_variable wake;   // the writer: a change, a flush request or the end
  std::condition_variable saved;  // flushers: a save attempt finished
  Values values;
  uint64_t version = 0;           // bumped by every change
  uint64_t attemptedVersion = 0;  // the last version the writer tried to save
  uint64_t savedVersion = 0;      // the version the file on disk holds
  uint64_t flushRequests = 0;
  uint64_t flushesServed = 0;
  bool savingAllowed = true;  // false while a file we could not read or move would be saved over
  bool stopping = false;

  bool failing = false;  // the writer's own: a save failure was logged and none has worked since
  std::thread writer;
};

PrefStore::Impl::~Impl() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  if (writer.joinable()) writer.join();
}

void PrefStore::Impl::say(const std::string& line) {
  if (!log) return;
  std::lock_guard<std::mutex> lock(logMutex);
  log(line);
}

void PrefStore::Impl::load() {
  FileRead file = readFile(path);
  Values loaded;
  bool allowSaving = true;
  if (file.status == FileRead::kUnreadable) {
    allowSaving = false;
    say("Saved settings at " + path + " could not be opened (" + file.error +
        "); starting from defaults without saving over them.");
  } else if (file.status == FileRead::kRead) {
    Decoded decoded = file.tooLarge ? rejected("it is larger than 1 MiB") : decode(file.bytes);
    if (decoded.error.empty()) {
      loaded = std::move(decoded.values);
    } else {
      std::string error;
      std::string kept = keepAside(path, error);
      allowSaving = !kept.empty();
      say(allowSaving
              ? "Saved settings could not be read (" + decoded.error + ") and were kept aside as " + kept +
                    "; starting from defaults."
              : "Saved settings could not be read (" + decoded.error + ") and could not be kept aside (" +
                    error + "); starting from defaults without saving over them.");
    }
  }
  std::lock_guard<std::mutex> lock(mutex);
  values = std::move(loaded);
  savingAllowed = allowSaving;
  attemptedVersion = savedVersion = version;
}

void PrefStore::Impl::set(const std::string& key, PrefValue value) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = values.try_emplace(key, value);
    // The game may write the same value every frame; that must not turn into a save every frame.
    if (!added && it->second == value) return;
    it->second = std::move(value);
    ++version;
  }
  wake.notify_one();
}

template <typename T>
T PrefStore::Impl::read(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = values.find(key);
  // A missing key and a key holding the other type both read as 0 or an empty string; get tells
  // these cases apart.
  if (it == values.end()) return T{};
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : T{};
}

void PrefStore::Impl::flush() {
  std::unique_lock<std::mutex> lock(mutex);
  if (version == savedVersion || !savingAllowed) return;
  const uint64_t ticket = ++flushRequests;
  wake.notify_one();
  saved.wait(lock, [&] { return flushesServed >= ticket; });
}

void PrefStore::Impl::runWriter() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stopping || flushWanted() || version != attemptedVersion; });
    if (!stopping && !flushWanted()) {
      wake.wait_for(lock, kCoalesce, [&] { return stopping || flushWanted(); });
    }
    const bool last = stopping;
    saveOnce(lock);
    if (last) return;
  }
}

// Called and returns with the lock held; the disk is touched only while it is released.
void PrefStore::Impl::saveOnce(std::unique_lock<std::mutex>& lock) {
  const uint64_t target = version;
  const uint64_t served = flushRequests;
  const bool needed = savingAllowed && target != savedVersion;
  Values snapshot;
  if (needed) snapshot = values;
  lock.unlock();
  const bool ok = needed && save(snapshot);
  lock.lock();
  attemptedVersion = target;
  if (ok) savedVersion = target;
  flushesServed = served;
  saved.notify_all();
}

bool PrefStore::Impl::save(const Values& snapshot) {
  const std::string bytes = encode(snapshot);
  std::string error;
  // A file we would refuse to load must never replace one we can.
  if (bytes.size() > kMaxFileBytes) error = "the settings have grown larger than 1 MiB";
  if (error.empty() && replaceFile(path, bytes, error)) {
    if (failing) say("Settings are being saved again.");
    failing = false;
    return true;
  }
  if (!failing) {
    say("Settings could not be saved to " + path + " (" + error +
        "); they are kept in memory and saving will be tried again after the next change.");
  }
  failing = true;
  return false;
}

// ---- public face ----------------------------------------------------------------------------

PrefStore::PrefStore(std::string path, std::function<void(const std::string&)> log)
    : path_(std::move(path)), impl_(std::make_unique<Impl>(path_, std::move(log))) {
  impl_->load();
  impl_->writer = std::thread([impl = impl_.get()] { impl->runWriter(); });
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PrefStore::~PrefStore() = default;

int32_t PrefStore::getInt(const std::string& key) const {
  return impl_->read<int32_t>(key);
}

void PrefStore::setInt(const std::string& key, int32_t value) {
  impl_->set(key, value);
}

std::string PrefStore::getString(const std::string& key) const {
  return impl_->read<std::string>(key);
}

void PrefStore::setString(const std::string& key, const std::string& value) {
  impl_->set(key, value);
}

std::optional<PrefValue> PrefStore::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  return it->second;
}

void PrefStore::flush() {
  impl_->flush();
}

void PrefStore::reload() {
  impl_->flush();
  impl_->load();
}

std::string PrefStore::defaultPath() {
  // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/lumberlanes/prefs.dat";
  const char* home = std::getenv("HOME");
  // An empty HOME would otherwise put the file under the root directory.
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/lumberlanes/prefs.dat";
  return "./lumberlanes-prefs.dat";
}

}  // namespace ll
