// PrefStore — the preference store on disk: instant writes in memory, atomic durable saves behind the frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/LoopTimer.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/PrefCodec.h"
#include "host/Prefs.h"

namespace ll {

struct PrefStoreDesc {
  std::string path;
  // Hears what went wrong with the file; a failed save is heard from the writer's thread, so it must
  // be safe to call from there.
  std::function<void(const std::string&)> log;
  LoopTimer timer;  // empty: saves come from a thread of the store's own; else from the front end's loop
  AtomicFile::Hook hook;  // runs before each step of a save (tests: a failing or watched disk)
};

class PrefStore : public Prefs {
 public:
  // Reads the file (a missing file is a fresh install). A file that cannot be read back is moved
  // aside under a new name, logged once, and the store starts from its last good copy, or from
  // defaults when that is damaged too. A save that another process holds is read but never saved
  // to: see inUse().
  explicit PrefStore(PrefStoreDesc desc);
  explicit PrefStore(std::string path, std::function<void(const std::string&)> log = {});
  ~PrefStore() override;  // saves what is pending
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int32_t getInt(const std::string& key) const override;
  void setInt(const std::string& key, int32_t value) override;
  std::string getString(const std::string& key) const override;
  void setString(const std::string& key, const std::string& value) override;
  uint64_t revision() const override;
  void together(const std::function<void()>& changes) override;

  std::optional<PrefValue> get(const std::string& key) const;  // nothing when never written
  PrefValues values() const;                                   // every value written, at this moment
  void flush();   // blocks until everything written so far is on disk (or the save failed)
  void reload();  // flushes, then reads the file again
  const std::string& path() const { return path_; }
  // Another process had this save when the store opened: its changes stay in memory, so neither
  // process overwrites the other's keys. A front end refuses to run on it.
  bool inUse() const { return inUse_; }
  // How the save's lock went (kUnknown counts as in use), and why it is not held.
  AtomicFile::Lock lock() const;
  const std::string& lockError() const;
  // Empty, or why nothing is saved although no other process has the save: what is at the path is not
  // a file, its folder cannot be made, it cannot be opened. Said once in the log.
  const std::string& cannotSave() const;
  // What the last read did about a damaged save: nothing to do, its last good copy loaded, or nothing
  // good left (started from defaults).
  enum class Recovery { kNone, kLastGood, kDefaults };
  Recovery recovery() const;

  // The save file in the user's data folder: $XDG_DATA_HOME/lumberlanes/prefs.dat, else
  // ~/.local/share/lumberlanes/prefs.dat, else ./lumberlanes-prefs.dat.
  static std::string defaultPath();

 private:
  std::string path_;
  bool inUse_ = false;
  struct Impl;  // the values, the file and its writer
  std::unique_ptr<Impl> impl_;
};

}  // namespace ll
