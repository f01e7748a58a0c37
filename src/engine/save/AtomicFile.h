// AtomicFile — one small save file: replaced whole or not at all with the previous generation kept
// beside it, set aside when it cannot be read, and locked against a second process saving to it.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ll {

class AtomicFile {
 public:
  // Our saves are a few hundred bytes. Anything this big was not written by us, and refusing it bounds
  // what a tampered file can make us allocate.
  static constexpr size_t kMaxBytes = 1 << 20;

  // The steps that put a save on disk, in order. A hook runs before each one and may fail it by
  // returning an errno value: the seam through which tests fail a disk and the fault-injection tool
  // watches the order of a save.
  enum class Step { kSyncFile, kRename, kSyncFolder };
  using Hook = std::function<int(Step step, const std::string& target)>;

  struct Read {
    enum Status {
      kMissing,     // nothing was ever saved there
      kRead,        // `bytes` holds the file
      kRejected,    // a regular file that is not to be read (`error` says why): set it aside
      kUnreadable,  // it cannot even be opened (`error` says why): leave it alone, never save over it
      kNotAFile,    // a folder, pipe or device (`error` says which): not ours, never moved or saved over
    } status = kMissing;
    std::string bytes;
    std::string error;
  };

  // What lock() found. Only kHeld lets a process write the file.
  enum class Lock {
    kHeld,
    kTaken,    // another process holds it
    kUnknown,  // the lock cannot be had, so another process may be saving: treated as taken
    kNoPlace,  // nothing can be saved here (the folder cannot be made, or the path is not a file)
  };

  // A symbolic link at `path` is followed once, here: the file, its lock, its temporaries and its last
  // good copy all live beside the link's target, so a save into a linked folder keeps reaching it.
  explicit AtomicFile(std::string path, Hook hook = {});
  ~AtomicFile();  // releases the lock
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Takes the advisory lock kept beside the file, making its folders; never blocks. Something other than
  // a regular file at the path is left alone: no lock file is made beside it. Holding the lock, the
  // temporaries of writers that died are swept away. `lockError()` says why it is not held.
  Lock lock();
  const std::string& lockError() const { return lockError_; }
  // For a file kept beside another under that one's lock (the caller holds it): sweeps this file's dead
  // temporaries as lock() would.
  void adoptLock() const { sweepTemporaries(); }
  // Never blocks: a pipe or device at the path is reported, not waited on.
  Read read() const;
  // The previous good generation, kept by replace(); kMissing when there is none.
  Read readPrevious() const;
  // Moves the regular file at the path out of the way under a name no earlier kept file has, so it can
  // still be looked at and is never saved over. Empty with `error` set when it cannot be moved, or
  // when what is there is not a regular file (not ours to move).
  std::string keepAside(std::string& error) const;
  // The old file stays whole until the new one is complete on disk, and then stays on as the last
  // good copy. False with `error` set when any step failed, a folder sync included; the next call
  // tries the folders again.
  bool replace(std::string_view bytes, std::string& error);

  const std::string& path() const { return path_; }
  std::string previousPath() const { return path_ + kPreviousMark; }
  static constexpr const char* kPreviousMark = ".last-good";
  // Where a save at `path` really goes: the target of the symbolic links at its end, followed once.
  static std::string resolve(const std::string& path);

 private:
  // The hook's errno if it fails the step, else the step's own (0 when it worked).
  int step(Step which, const std::string& target, const std::function<int()>& action) const;
  std::string makeFolders(const std::string& folder);
  // Writes `bytes` to a new temporary beside the file, named in `name` (its storage reused).
  bool writeTemporary(std::string_view bytes, std::string& name, std::string& error) const;
  bool syncFolders(std::string& error);
  void sweepTemporaries() const;
  static Read readAt(const std::string& path);
  // Makes the file now at the path the last good copy, before a new one is renamed over it.
  void keepPrevious() const;

  std::string path_;
  std::string folder_;  // the file's folder, "." for a bare name
  Hook hook_;
  int lockFd_ = -1;
  std::string lockError_;
  // Folders this process made whose own entries are not yet known to be on disk.
  std::vector<std::string> unsyncedFolders_;
  std::string temporary_;  // the name of the latest save's temporary: saves reuse its storage
};

}  // namespace ll
