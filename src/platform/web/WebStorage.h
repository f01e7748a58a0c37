// WebStorage — keeps the save folder in the browser's localStorage: read back into the in-memory file
// system before the stores open, and each file written again whenever it changed on disk.
//
// localStorage rather than IndexedDB: the saves are a few hundred bytes, and its writes are synchronous
// and whole, so a tab killed at any moment leaves either the old or the new value of each file, and
// nothing waits for a transaction that a closing page could cut short.
#pragma once
#include <string>

namespace ll {

class WebStorage {
 public:
  static constexpr const char* kFolder = "/save";

  // Makes the folder and fills it from storage. Call before any store opens.
  static void restore();
  // Writes each file changed since the last call, forgets the removed ones; cheap when nothing changed.
  // Once another tab has saved since this one read or wrote, this tab saves no more and tells the page
  // (`Module.llElsewhere`): its store is older than the browser's.
  static void persist();
};

}  // namespace ll
