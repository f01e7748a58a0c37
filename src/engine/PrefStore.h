// PrefStore — the preference store on disk: instant writes in memory, atomic durable saves behind the frame.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "host/Prefs.h"

namespace ll {

using PrefValue = std::variant<int32_t, std::string>;

class PrefStore : public Prefs {
 public:
  // Reads the file (a missing file is a fresh install). A file that cannot be read back is moved
  // aside under a new name, logged once, and the store starts from defaults. A failed save is
  // logged from the store's writer thread, so `log` must be safe to call from there.
  explicit PrefStore(std::string path, std::function<void(const std::string&)> log = {});
  ~PrefStore() override;  // saves what is pending
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int32_t getInt(const std::string& key) const override;
  void setInt(const std::string& key, int32_t value) override;
  std::string getString(const std::string& key) const override;
  void setString(const std::string& key, const std::string& value) override;

  std::optional<PrefValue> get(const std::string& key) const;  // nothing when never written
  void flush();   // blocks until everything written so far is on disk (or the save failed)
  void reload();  // flushes, then reads the file again
  const std::string& path() const { return path_; }

  // The save file in the user's data folder: $XDG_DATA_HOME/lumberlanes/prefs.dat, else
  // ~/.local/share/lumberlanes/prefs.dat, else ./lumberlanes-prefs.dat.
  static std::string defaultPath();

 private:
  std::string path_;
  struct Impl;  // the values, the writer thread and what it has saved
  std::unique_ptr<Impl> impl_;
};

}  // namespace ll
