// ReplayRunner — plays a recorded game again on a fresh engine and compares its result.
#include "engine/replay/ReplayRunner.h"

namespace ll {

ReplayOutcome runReplay(const Replay& replay, const ReplayRunDesc& desc) {
  ReplayPlaybackDesc playing;
  playing.log = desc.log;
  ReplayPlayback playback(replay, playing);
  if (!playback.open(desc.scenePath).empty()) return playback.outcome();
  bool watching = !desc.watch || desc.watch(playback.engine());
  while (watching && playback.step()) watching = !desc.watch || desc.watch(playback.engine());
  playback.stop();
  return playback.outcome();
}

}  // namespace ll
