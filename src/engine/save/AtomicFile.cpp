// AtomicFile — one small save file: replaced whole or not at all, set aside when it cannot be read,
// and locked against a second process saving to it.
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
    : path_(std::move(path)), folder_(folderOf(path_)), hook_(std::move(hook)) {}

AtomicFile::~AtomicFile() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

int AtomicFile::step(Step which, const std::string& target, const std::function<int()>& action) const {
  if (hook_) {
    if (int err = hook_(which, target)) return err;
  }
  return action();
}

bool AtomicFile::lock() {
  if (lockFd_ >= 0) return true;
  if (!makeFolders(folder_).empty()) return true;
  const std::string name = path_ + ".lock";
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    sweepTemporaries();
    return true;
  }
  const bool taken = errno == EWOULDBLOCK;
  ::close(fd);
  return !taken;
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
  Read out;
  int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A folder in the path that is not one means nothing was ever saved there either.
    if (errno == ENOENT || errno == ENOTDIR) return out;
    out.status = Read::kUnreadable;
    out.error = errnoText(errno);
    return out;
  }
  struct stat info {};
  int err = lastError(::fstat(fd, &info));
  if (err == 0 && !S_ISREG(info.st_mode)) {
    out.status = Read::kRejected;
    out.error = "it is not a regular file";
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

bool AtomicFile::replace(std::string_view bytes, std::string& error) {
  // A file we would refuse to read must never replace one we can.
  if (bytes.size() > kMaxBytes) {
    error = "it has grown larger than 1 MiB";
    return false;
  }
  error = makeFolders(folder_);
  std::string& temporary = temporary_;
  if (!error.empty() || !writeTemporary(bytes, temporary, error)) return false;
  if (int err =
          step(Step::kRename, path_, [&] { return lastError(::rename(temporary.c_str(), path_.c_str())); })) {
    ::unlink(temporary.c_str());
    error = errnoText(err);
    return false;
  }
  return syncFolders(error);
}

}  // namespace ll
