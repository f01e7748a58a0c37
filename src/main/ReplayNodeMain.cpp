// ReplayNodeMain — `node lumberlanes_replay.js FILE SCENE`: the headless replayer built with Emscripten
// and run under Node, so that recordings of the native builds are replayed with the page's compiler,
// arithmetic and C library. One JSON line; exit 0 when it matches, 1 when not, 2 when it cannot be read.
#include <cstdio>

#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRunner.h"
#include "engine/save/AtomicFile.h"
#include "game/GameBehaviours.h"

namespace {

int refuse(const char* file, const std::string& why) {
  std::printf("{\"file\":\"%s\",\"error\":\"%s\"}\n", file, why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: node lumberlanes_replay.js FILE SCENE\n");
    return 2;
  }
  ll::AtomicFile::Read read = ll::AtomicFile(argv[1]).read();
  if (read.status != ll::AtomicFile::Read::kRead)
    return refuse(argv[1], read.error.empty() ? "no such file" : read.error);
  ll::ReplayFile::Decoded decoded = ll::ReplayFile::decode(read.bytes);
  if (decoded.fault != ll::ReplayFile::Decoded::kNone) return refuse(argv[1], decoded.error);
  ll::registerGameBehaviours();
  ll::ReplayRunDesc desc;
  desc.scenePath = argv[2];
  const ll::ReplayOutcome outcome = ll::runReplay(decoded.replay, desc);
  if (outcome.status == ll::ReplayOutcome::kRefused) return refuse(argv[1], outcome.error);
  const ll::ReplayResult& r = outcome.result;
  const bool matches = outcome.status == ll::ReplayOutcome::kMatches;
  std::printf("{\"file\":\"%s\",\"score\":%d,\"coins\":%d,\"seconds\":%.2f,\"frames\":%u,\"matches\":%s}\n",
              argv[1], r.score, r.coins, r.seconds, r.frames, matches ? "true" : "false");
  return matches ? 0 : 1;
}
