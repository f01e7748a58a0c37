// AtomicFile — one small save file: replaced whole or not at all with the previous generation kept
// beside it, set aside when it cannot be read, and locked against a second process saving to it.
#include "engine/save/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace ll {

namespace {

namespace fs = std::filesystem;

// Between the unique part and the name, so a sweep finds every temporary of this file and no other's.
constexpr const char* kTemporaryMark = ".tmp-";

std::string errnoText(int err) {
  return std::system_category().message(err);
}

int lastError(int result) {
  return result == 0 ? 0 : errno;
}

std::string folderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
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

int readAll(int fd, std::string& bytes) {
  char chunk[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    bytes.append(chunk, static_cast<size_t>(got));
    if (bytes.size() > AtomicFile::kMaxBytes) return EFBIG;
  }
}

// What a path holds when it is not a regular file, in words for a log line.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

int syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = lastError(::fsync(fd));
  ::close(fd);
  // A file system that cannot sync a folder at all (some network and browser ones) says so with one
  // of these; there the rename is as safe as it will ever be. Any other error is a failed save.
  return err == EINVAL || err == EBADF || err == ENOTSUP ? 0 : err;
}

}  // namespace

AtomicFile::AtomicFile(std::string path, Hook hook)
    : path_(resolve(path)), folder_(folderOf(path_)), hook_(std::move(hook)) {}

std::string AtomicFile::resolve(const std::string& path) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) return at;
    at = target.is_absolute() ? target.string() : (fs::path(folderOf(at)) / target).string();
  }
  return path;  // a loop of links: opening it fails, and nothing is saved over it
}

AtomicFile::~AtomicFile() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

int AtomicFile::step(Step which, const std::string& target, const std::function<int()>& action) const {
  if (hook_) {
    if (int err = hook_(which, target)) return err;
  }
  return action();
}

AtomicFile::Lock AtomicFile::lock() {
  if (lockFd_ >= 0) return Lock::kHeld;
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    lockError_ = kindOf(info.st_mode);
    return Lock::kNoPlace;
  }
  if (lockError_ = makeFolders(folder_); !lockError_.empty()) return Lock::kNoPlace;
  const std::string name = path_ + ".lock";
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    lockError_ = "its lock " + name + " cannot be opened: " + errnoText(err);
    // A missing or read-only place cannot hold anyone's save; anything else (a lock of another user,
    // something in the lock's place) may hide a game that is saving there.
    return err == ENOENT || err == ENOTDIR || err == EROFS ? Lock::kNoPlace : Lock::kUnknown;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    lockError_.clear();
    sweepTemporaries();
    return Lock::kHeld;
  }
  const int err = errno;
  ::close(fd);
  lockError_ = err == EWOULDBLOCK ? "another process holds it"
                                  : "its lock " + name + " cannot be taken: " + errnoText(err);
  return err == EWOULDBLOCK ? Lock::kTaken : Lock::kUnknown;
}

// Only the lock's holder may do this: a temporary then belongs to a writer that is gone.
void AtomicFile::sweepTemporaries() const {
  const std::string prefix = fs::path(path_).filename().string() + kTemporaryMark;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), ec);
  }
}

AtomicFile::Read AtomicFile::read() const {
  return readAt(path_);
}

AtomicFile::Read AtomicFile::readPrevious() const {
  Read previous = readAt(previousPath());
  if (previous.status == Read::kNotAFile) previous = Read{};
  return previous;
}

AtomicFile::Read AtomicFile::readAt(const std::string& path) {
  Read out;
  struct stat info {};
  // Looked at before it is opened: opening a device may already do something.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    out.status = Read::kNotAFile;
    out.error = kindOf(info.st_mode);
    return out;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A folder in the path that is not one means nothing was ever saved there either.
    if (errno == ENOENT || errno == ENOTDIR) return out;
    out.status = Read::kUnreadable;
    out.error = errnoText(errno);
    return out;
  }
  int err = lastError(::fstat(fd, &info));
  if (err == 0 && !S_ISREG(info.st_mode)) {  // it changed since the look
    out.status = Read::kNotAFile;
    out.error = kindOf(info.st_mode);
  } else {
    if (err == 0) err = readAll(fd, out.bytes);
    out.status = err == EFBIG ? Read::kRejected : err == 0 ? Read::kRead : Read::kUnreadable;
    if (err != 0) out.error = err == EFBIG ? "it is larger than 1 MiB" : errnoText(err);
  }
  ::close(fd);
  return out;
}

std::string AtomicFile::keepAside(std::string& error) const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "unknown-time";
  if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  struct stat info {};
  if (::lstat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = kindOf(info.st_mode);
    return {};
  }
  const std::string base = path_ + ".corrupt-" + stamp;
  for (int n = 1; n <= 1000; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat taken;
    if (::lstat(name.c_str(), &taken) == 0) continue;
    if (::rename(path_.c_str(), name.c_str()) == 0) return name;
    error = errnoText(errno);
    return {};
  }
  error = "too many files are already kept aside";
  return {};
}

// Makes the missing folders of `folder`, outermost first; "" or why one cannot be made.
std::string AtomicFile::makeFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return {};  // as at nearly every save: nothing to make
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path at = folder; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) {
      return "the folder " + it->string() + " cannot be made: " + errnoText(errno);
    }
    unsyncedFolders_.push_back(it->string());
  }
  return {};
}

bool AtomicFile::writeTemporary(std::string_view bytes, std::string& name, std::string& error) const {
  // A name of its own for every save: two writers of one file never write into each other's.
  name.assign(path_).append(kTemporaryMark).append("XXXXXX");
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = errnoText(errno);
    return false;
  }
  int err = writeAll(fd, bytes);
  if (err == 0) err = step(Step::kSyncFile, name, [fd] { return lastError(::fsync(fd)); });
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(name.c_str());
    error = errnoText(err);
    return false;
  }
  return true;
}

// The file's own folder keeps the rename; the parent of each folder this process made keeps that
// folder, without which the file cannot be found after a power loss.
bool AtomicFile::syncFolders(std::string& error) {
  auto sync = [&](const std::string& folder) {
    const int err = step(Step::kSyncFolder, folder, [&folder] { return syncFolder(folder); });
    if (err) error = "the folder " + folder + " cannot be synced: " + errnoText(err);
    return err == 0;
  };
  if (!sync(folder_)) return false;
  for (auto it = unsyncedFolders_.rbegin(); it != unsyncedFolders_.rend(); ++it) {
    if (!sync(folderOf(*it))) return false;
  }
  unsyncedFolders_.clear();
  return true;
}

// A hard link costs no bytes and shares the old file's durability; where there are none, a copy is
// written and synced as a save is. Either way the new file is renamed in only once this is done, so a
// power loss leaves the previous generation or the one before it beside the save, never nothing.
void AtomicFile::keepPrevious() const {
  struct stat info {};
  if (::lstat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const std::string previous = previousPath();
  // Named for this process: a second writer (one that does not hold the lock) must not take it away.
  const std::string staging = path_ + kTemporaryMark + "last-good-" + std::to_string(::getpid());
  ::unlink(staging.c_str());
  std::string name;
  if (::link(path_.c_str(), staging.c_str()) == 0) {
    name = staging;
  } else {
    const Read current = readAt(path_);
    std::string error;
    if (current.status != Read::kRead || !writeTemporary(current.bytes, name, error)) return;
  }
  // A rename between two links of one file does nothing and leaves the staged name: it goes either way.
  ::rename(name.c_str(), previous.c_str());
  ::unlink(name.c_str());
}

bool AtomicFile::replace(std::string_view bytes, std::string& error) {
  // A file we would refuse to read must never replace one we can.
  if (bytes.size() > kMaxBytes) {
    error = "it has grown larger than 1 MiB";
    return false;
  }
  error = makeFolders(folder_);
  std::string& temporary = temporary_;
  if (!error.empty() || !writeTemporary(bytes, temporary, error)) return false;
  keepPrevious();
  if (int err =
          step(Step::kRename, path_, [&] { return lastError(::rename(temporary.c_str(), path_.c_str())); })) {
    ::unlink(temporary.c_str());
    error = errnoText(err);
    return false;
  }
  return syncFolders(error);
}

}  // namespace ll
