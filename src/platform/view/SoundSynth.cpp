// SoundSynth — turns a scene's sound recipe into mono 16-bit samples.
#include "platform/view/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

// Mixes a recipe's voices in floating point, so sums beyond full scale survive until the end, and
// only then limits and rounds them to 16 bits. render sizes one zeroed buffer to fit the recipe's
// length and its latest voice. addVoice then adds each voice into it sample by sample, as waveform
// times envelope times gain. The phase and noise state are local to a voice, so voices affect each
// other only through their sum.
constexpr double kTwoPi = 6.283185307179586;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Told once per voice: a name compared at every sample was most of a long song's synthesis.
Wave waveOf(const std::string& kind) {
  if (kind == "square") return Wave::Square;
  if (kind == "triangle") return Wave::Triangle;
  if (kind == "saw") return Wave::Saw;
  if (kind == "noise") return Wave::Noise;
  return Wave::Sine;
}

// Sine starts at 0 but triangle and saw start at -1; a triangle passes 0 at f = 0.25 and reaches 1
// at 0.5. Noise ignores the phase and steps the caller's state.
float wave(Wave kind, double phase, uint32_t& noise) {
  double f = phase - std::floor(phase);  // 0..1 through one cycle
  switch (kind) {
    case Wave::Square:
      return f < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle:
      return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Wave::Saw:
      return static_cast<float>(2 * f - 1);
    case Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      // The shift keeps the upper 24 bits; dividing by 2^23 gives 0 to just under 2, hence -1 to
      // just under 1.
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    case Wave::Sine:
      break;
  }
  return static_cast<float>(std::sin(kTwoPi * f));
}

float envelope(const SoundVoice& v, float t) {
  float level = 1;
  if (v.attack > 0 && t < v.attack) level = t / v.attack;
  float untilEnd = v.length - t;
  // Taking the minimum lets attack and release overlap in a short voice without a jump.
  if (v.release > 0 && untilEnd < v.release) level = std::min(level, std::max(0.0f, untilEnd / v.release));
  return level;
}

}  // namespace

void SoundSynth::addVoice(const SoundVoice& v, std::vector<float>& mix) {
  // The negated comparisons also reject NaN, which would make the casts below undefined.
  if (!(v.length > 0) || !(v.start >= 0) || !(v.freq >= 0)) return;
  const auto first = static_cast<size_t>(static_cast<double>(v.start) * kRate);
  const auto count = static_cast<size_t>(static_cast<double>(v.length) * kRate);
  const float glideTo = v.freqEnd > 0 ? v.freqEnd : v.freq;
  double phase = 0;
  uint32_t noise = 0x9e3779b9u;
  const Wave kind = waveOf(v.wave);
  for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float freq = v.freq + (glideTo - v.freq) * (t / v.length);
    mix[first + i] += wave(kind, phase, noise) * envelope(v, t) * v.gain;
    // Accumulating phase, rather than multiplying time by frequency, keeps the waveform continuous
    // while the pitch glides.
    phase += static_cast<double>(freq) / kRate;
  }
}

std::vector<int16_t> SoundSynth::render(const SoundRecipe& recipe) {
  float seconds = recipe.length;
  for (const SoundVoice& v : recipe.voices) seconds = std::max(seconds, v.start + v.length);
  // Clamped before the buffer is allocated, so it holds at most 120 * 44100 samples; addVoice
  // drops what falls beyond.
  seconds = std::clamp(seconds, 0.0f, kMaxSeconds);
  std::vector<float> mix(static_cast<size_t>(static_cast<double>(seconds) * kRate), 0.0f);
  for (const SoundVoice& v : recipe.voices) addVoice(v, mix);
  std::vector<int16_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    // A sum of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.952.
    float s = mix[i];
    // Below 0.8 the sound is untouched; above, it bends smoothly towards full scale.
    if (std::fabs(s) > 0.8f) s = std::copysign(0.8f + 0.2f * std::tanh((std::fabs(s) - 0.8f) / 0.2f), s);
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  }
  return pcm;
}

}  // namespace ll
