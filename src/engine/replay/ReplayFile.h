// ReplayFile — the replay's small binary file: magic, version, fingerprints, the start, the frame steps
// as runs, inputs and notifications by frame, the recorded result, and a checksum over it all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/replay/Replay.h"

namespace ll {

class ReplayFile {
 public:
  static constexpr uint16_t kVersion = 1;
  // Ten minutes of play take a few kilobytes. Anything this big was not written by us, and refusing it
  // bounds what a crafted file can make the reader allocate.
  static constexpr size_t kMaxBytes = 1 << 20;
  // A day at 144 frames a second: the most a recording keeps, and so the most a replay ever runs.
  static constexpr uint32_t kMaxFrames = 144 * 60 * 60 * 24;
  static constexpr double kMaxStep = 1.0;  // seconds; the front ends clamp theirs far below

  struct Decoded {
    enum Fault { kNone, kDamaged, kOtherVersion } fault = kNone;
    std::string error;  // in plain words, when there is a fault
    Replay replay;
  };

  static std::string encode(const Replay& replay);
  static Decoded decode(std::string_view bytes);
};

}  // namespace ll
