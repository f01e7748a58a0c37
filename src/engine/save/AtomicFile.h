// AtomicFile — one small save file: replaced whole or not at all, set aside when it cannot be read,
// and locked against a second process saving to it.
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
      kRejected,    // something is there that is not to be read (`error` says why): set it aside
      kUnreadable,  // it cannot even be opened (`error` says why): leave it alone, never save over it
    } status = kMissing;
    std::string bytes;
    std::string error;
  };

  explicit AtomicFile(std::string path, Hook hook = {});
  ~AtomicFile();  // releases the lock
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Takes the advisory lock kept beside the file, making its folders; false only while another process
  // holds it. Where no lock can be had (a folder that cannot be made, a file system without locks) the
  // file counts as free. Holding it, the temporaries of writers that died are swept away.
  bool lock();
  // Never blocks: a pipe or device at the path is rejected, not waited on.
  Read read() const;
  // Moves whatever is at the path out of the way under a name no earlier kept file has, so it can
  // still be looked at and is never saved over. Empty with `error` set when it cannot be moved.
  std::string keepAside(std::string& error) const;
  // The old file stays whole until the new one is complete on disk. False with `error` set when any
  // step failed, a folder sync included; the next call tries the folders again.
  bool replace(std::string_view bytes, std::string& error);

  const std::string& path() const { return path_; }

 private:
  // The hook's errno if it fails the step, else the step's own (0 when it worked).
  int step(Step which, const std::string& target, const std::function<int()>& action) const;
  std::string makeFolders(const std::string& folder);
  // Writes `bytes` to a new temporary beside the file, named in `name` (its storage reused).
  bool writeTemporary(std::string_view bytes, std::string& name, std::string& error) const;
  bool syncFolders(std::string& error);
  void sweepTemporaries() const;

  std::string path_;
  std::string folder_;  // the file's folder, "." for a bare name
  Hook hook_;
  int lockFd_ = -1;
  // Folders this process made whose own entries are not yet known to be on disk.
  std::vector<std::string> unsyncedFolders_;
  std::string temporary_;  // the name of the latest save's temporary: saves reuse its storage
};

}  // namespace ll
