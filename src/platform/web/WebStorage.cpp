// WebStorage — keeps the save folder in the browser's localStorage, never over a newer tab's.
#include "platform/web/WebStorage.h"

#include <emscripten.h>

namespace ll {

namespace {

// Files are kept byte for byte as one character per byte (a save may hold any byte, and a
// localStorage value is text), under "lumberlanes:" and the file's name.
// clang-format off
EM_JS(void, restoreFolder, (const char* folderPtr), {
  const folder = UTF8ToString(folderPtr);
  FS.mkdirTree(folder);
  Module.llSaved = {};
  let storage;
  try { storage = window.localStorage; } catch (e) { return; }
  if (!storage) return;
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (!key.startsWith("lumberlanes:")) continue;
    const name = key.substring(12);
    // A file of the save folder, or of its replays/ beside the save; nothing else, nothing that climbs.
    const parts = name.split("/");
    const plain = (part) => part !== "" && part !== "." && part !== "..";
    if (!parts.every(plain) || parts.length > 2 || (parts.length === 2 && parts[0] !== "replays")) continue;
    if (parts.length === 2) FS.mkdirTree(folder + "/replays");
    const text = storage.getItem(key);
    const bytes = new Uint8Array(text.length);
    for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 255;
    FS.writeFile(folder + "/" + name, bytes);
    Module.llSaved[name] = text;
  }
  Module.llRevision = Number(storage.getItem("lumberlanes-revision")) || 0;
});

EM_JS(void, persistFolder, (const char* folderPtr), {
  const folder = UTF8ToString(folderPtr);
  let storage;
  try { storage = window.localStorage; } catch (e) { return; }
  if (!storage || !Module.llSaved || Module["llStopped"]) return;
  // Every write moves the revision on. One that moved since this tab read or wrote means another tab
  // saved a newer store: this one stops saving rather than put its older store over it.
  const revision = Number(storage.getItem("lumberlanes-revision")) || 0;
  if (revision !== Module.llRevision) {
    Module["llStopped"] = true;
    if (Module["llElsewhere"]) Module["llElsewhere"]();
    return;
  }
  let wrote = false;
  // A file written within the same millisecond as the last look keeps its stamp: it is read once more.
  const checked = Module.llChecked || 0;
  Module.llChecked = Date.now();
  Module.llStamps = Module.llStamps || {};
  const seen = {};
  const names = FS.readdir(folder);
  // The replays beside the save (replays/game-<n>.llr, best.llr) are kept the same way.
  if (FS.analyzePath(folder + "/replays").exists)
    for (const name of FS.readdir(folder + "/replays")) names.push("replays/" + name);
  for (const name of names) {
    // The lock and a save's temporary live only while the page runs.
    if (name.endsWith(".") || name.endsWith(".lock") || name.includes(".tmp-")) continue;
    const path = folder + "/" + name;
    const stat = FS.stat(path);
    if (!FS.isFile(stat.mode)) continue;
    seen[name] = true;
    // Read again only what was written since (or was not kept): reading every file ten times a second
    // cost more than a frame of play.
    const stamp = stat.mtime.getTime() + ":" + stat.size;
    if (Module.llStamps[name] === stamp && stat.mtime.getTime() < checked) continue;
    const bytes = FS.readFile(path);
    let text = "";
    for (let j = 0; j < bytes.length; j += 4096)
      text += String.fromCharCode.apply(null, bytes.subarray(j, j + 4096));
    try {
      if (Module.llSaved[name] !== text) {
        storage.setItem("lumberlanes:" + name, text);
        wrote = true;
      }
      Module.llSaved[name] = text;
      Module.llStamps[name] = stamp;
    } catch (e) {
      if (!Module.llFull) console.warn("The browser refused to keep the save: " + e.message);
      Module.llFull = true;
    }
  }
  for (const name of Object.keys(Module.llSaved)) {
    if (seen[name]) continue;
    delete Module.llStamps[name];
    storage.removeItem("lumberlanes:" + name);
    delete Module.llSaved[name];
    wrote = true;
  }
  if (!wrote) return;
  try {
    storage.setItem("lumberlanes-revision", String(revision + 1));
    Module.llRevision = revision + 1;
  } catch (e) {}
});
// clang-format on

}  // namespace

void WebStorage::restore() {
  restoreFolder(kFolder);
}

void WebStorage::persist() {
  persistFolder(kFolder);
}

}  // namespace ll
