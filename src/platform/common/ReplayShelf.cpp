// ReplayShelf — the player's replays, in `replays/` beside the save.
#include "platform/common/ReplayShelf.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/replay/ReplayFile.h"
#include "engine/save/AtomicFile.h"

namespace fs = std::filesystem;

namespace ll {

namespace {
// The number of "game-<n>.llr", or 0 for any other name.
uint64_t gameNumber(const std::string& name) {
  constexpr std::string_view kPrefix = "game-", kSuffix = ".llr";
  // Strictly longer than both together, so at least one character is left between them:
  // "game-.llr" stops here.
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix))
    return 0;
  uint64_t number = 0;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  auto [end, error] = std::from_chars(first, last, number);
  // The number must run right up to the suffix, so "game-12x.llr" gives 0, as does one too large
  // for 64 bits.
  return error == std::errc() && end == last ? number : 0;
}
}  // namespace

ReplayShelf::ReplayShelf(std::string folder, std::function<void(const std::string&)> log)
    : folder_(std::move(folder)), log_(std::move(log)) {
  scan();
}

std::string ReplayShelf::besideSave(const std::string& prefsPath) {
  // A bare file name has no parent, so its replays go to "./replays".
  const fs::path parent = fs::path(prefsPath).parent_path();
  return ((parent.empty() ? fs::path(".") : parent) / "replays").string();
}

std::string ReplayShelf::gamePath(uint64_t number) const {
  return folder_ + "/game-" + std::to_string(number) + ".llr";
}

std::string ReplayShelf::latestPath() const {
  return newest_ == 0 ? std::string() : gamePath(newest_);
}

// The best is whatever best.llr says it scored; one that cannot be read is beaten by any game.
void ReplayShelf::scan() {
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives no entries instead of throwing;
  // newest_ stays 0 and the first game kept is number 1.
  for (const auto& entry : fs::directory_iterator(folder_, ec))
    newest_ = std::max(newest_, gameNumber(entry.path().filename().string()));
  AtomicFile::Read best = AtomicFile(bestPath()).read();
  if (best.status != AtomicFile::Read::kRead) return;
  ReplayFile::Decoded decoded = ReplayFile::decode(best.bytes);
  haveBest_ = decoded.fault == ReplayFile::Decoded::kNone;
  // Consulted only while haveBest_ is true, so the score left by a failed decode does not matter.
  bestScore_ = decoded.replay.result.score;
}

std::string ReplayShelf::read(const std::string& path, Replay& out) {
  AtomicFile::Read read = AtomicFile(path).read();
  if (read.status == AtomicFile::Read::kMissing) return "there is no such file";
  if (read.status != AtomicFile::Read::kRead) return read.error;
  ReplayFile::Decoded decoded = ReplayFile::decode(read.bytes);
  if (decoded.fault != ReplayFile::Decoded::kNone) return decoded.error;
  // Reached only after the checks above, so a failed read leaves the caller's replay untouched.
  out = std::move(decoded.replay);
  return "";
}

bool ReplayShelf::write(const std::string& path, const std::string& bytes) {
  std::string error;
  if (AtomicFile(path).replace(bytes, error)) return true;
  if (log_) log_("The replay " + path + " could not be written (" + error + ").");
  return false;
}

void ReplayShelf::keep(const Replay& replay) {
  const std::string bytes = ReplayFile::encode(replay);
  // newest_ moves on only once the file is written, so after a failure the next game tries the
  // same number.
  if (!write(gamePath(newest_ + 1), bytes)) return;
  ++newest_;
  std::error_code ec;
  // Walks down from the newest number to drop: with newest_ at 23 it removes 3, then 2, until a
  // removal fails or finds no file. At 20 or fewer it starts at 0 and removes nothing, which also
  // keeps the unsigned subtraction from wrapping.
  for (uint64_t old = newest_ > kKept ? newest_ - kKept : 0; old > 0; --old)
    if (!fs::remove(gamePath(old), ec)) break;  // the ones before went at earlier games
  // A tie leaves the earlier best in place.
  if (haveBest_ && replay.result.score <= bestScore_) return;
  if (write(bestPath(), bytes)) {
    haveBest_ = true;
    bestScore_ = replay.result.score;
  }
}

}  // namespace ll
