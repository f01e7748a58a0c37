// SoundSynth — turns a scene's sound recipe into mono 16-bit samples: voices summed, each a waveform with
// a pitch glide and an attack-release envelope; loud mixes are softly limited instead of clipping.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/SceneData.h"

namespace ll {

class SoundSynth {
 public:
  static constexpr int kRate = 44100;
  static constexpr float kMaxSeconds = 120;  // a recipe longer than this is cut, not a memory hog

  static std::vector<int16_t> render(const SoundRecipe& recipe);

 private:
  static void addVoice(const SoundVoice& voice, std::vector<float>& mix);
};

}  // namespace ll
