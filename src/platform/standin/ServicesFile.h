// ServicesFile — a services client's small file beside the save: read once as the client starts (a
// damaged file kept aside and its last good copy loaded in its place), and saved behind the game, under
// the save's lock, by a writer of its own.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/LoopTimer.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveWriter.h"

namespace ll {

class ServicesFile {
 public:
  struct Desc {
    std::string path;
    std::string what;  // what it keeps, for the log, in lower case: "achievements and best scores"
    // The file belongs to a save whose lock the caller took: kHeld lets it save, anything else keeps it
    // from saving, and it takes no lock of its own. Unset: it locks its own file.
    std::optional<AtomicFile::Lock> saveLock;
    AtomicFile::Hook hook;  // runs before each step of a save (tests: a failing or watched disk)
    LoopTimer timer;        // where there are no threads: the writer runs on the host's timer
    std::function<void(const std::string&)> log;
    // Takes in a text read from disk: "" when it is whole, else what is wrong with it, and then the
    // owner keeps nothing of it. Called inside the constructor only.
    std::function<std::string(const std::string& text)> parse;
    // The file's whole text as it should be now, built in `text` (which keeps its storage between
    // saves); runs on the writer, so it takes the owner's own lock.
    std::function<void(std::string& text)> write;
    SaveWriter::Clock::duration spacing = std::chrono::seconds(1);  // between two saves at the least
  };
  explicit ServicesFile(Desc desc);
  ~ServicesFile();  // saves what is pending
  ServicesFile(const ServicesFile&) = delete;
  ServicesFile& operator=(const ServicesFile&) = delete;

  void changed();  // from any thread, once the change is visible to `write`
  void flush();    // returns once every change so far is on disk, or its save failed
  // Another process had the file when the client opened it: it is read but never saved to.
  bool inUse() const { return inUse_; }

 private:
  void load();
  void keepAside(const std::string& why);
  bool save(std::string& error);
  void say(const std::string& line) const;
  std::string capitalised() const;

  Desc desc_;
  AtomicFile file_;
  bool inUse_ = false;
  bool savingAllowed_ = false;  // false while a file we could not read or move would be saved over
  std::string text_;            // the writer's own
  std::unique_ptr<SaveWriter> writer_;
};

}  // namespace ll
