// OpenAlAudio — the scene's audio sources heard through OpenAL.
#include "platform/view/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/view/SoundSynth.h"

namespace ll {

namespace {

// Turns sound recipes into OpenAL playback. Plays, cues and preparation all go through
// bufferFor(), which synthesises a sound only if it has no buffer yet or its recipe has changed. A
// scene object takes a source on its first play and keeps it until sceneUnloaded() moves it to the
// idle list for the next scene. The loop and pause lists refer to those same sources, so all three
// are emptied together. The assets have to be set before anything can sound.
bool sameVoice(const SoundVoice& a, const SoundVoice& b) {
  return a.wave == b.wave && a.freq == b.freq && a.freqEnd == b.freqEnd && a.start == b.start &&
         a.length == b.length && a.attack == b.attack && a.release == b.release && a.gain == b.gain;
}

bool sameRecipe(const SoundRecipe& a, const SoundRecipe& b) {
  // The sizes are compared first because this form of std::equal reads as many voices from b as a
  // has.
  return a.length == b.length && a.voices.size() == b.voices.size() &&
         std::equal(a.voices.begin(), a.voices.end(), b.voices.begin(), sameVoice);
}

// Opening a device walks the sound backends, and each one that finds no card prints its own complaint.
// The game says it once itself, so the probing happens with standard error muted.
ALCdevice* openQuietly() {
  // The last argument of 0 keeps a level the user has already set in the environment.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  int saved = dup(STDERR_FILENO), null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  // Standard error is put back only if its copy succeeded; closing the copy afterwards avoids
  // leaking a descriptor.
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return device;
}

uint64_t key(ObjectId id) {
  // Index in the upper half, generation in the lower: index 3 with generation 2 gives 12884901890.
  // An object that reuses an index under a new generation thus gets its own entry.
  return (static_cast<uint64_t>(id.index) << 32) | id.gen;
}

}  // namespace

OpenAlAudio::OpenAlAudio(Log log) : log_(std::move(log)) {
  ALCdevice* device = openQuietly();
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  // On failure whatever was made is released and context_ stays null, which turns the playing,
  // pausing and unloading methods into no-ops.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    if (log_) log_("No audio device: the game runs silent.");
    return;
  }
  device_ = device;
  context_ = context;
}

OpenAlAudio::~OpenAlAudio() {
  if (!context_) return;
  // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
  // Unloading first gathers the scene's sources into idle_, so the next loop deletes those too.
  sceneUnloaded();
  for (unsigned source : idle_) alDeleteSources(1, &source);
  if (cueSource_) alDeleteSources(1, &cueSource_);
  for (auto& [name, sound] : sounds_) alDeleteBuffers(1, &sound.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudio::bufferFor(const std::string& name) {
  if (!assets_) return 0;
  auto recipe = assets_->sounds.find(name);
  if (recipe == assets_->sounds.end()) return 0;
  Sound& sound = sounds_[name];
  // The recipe is compared as well as the name, because another scene may use the same name for a
  // different sound.
  if (sound.buffer && sameRecipe(sound.recipe, recipe->second)) return sound.buffer;
  std::vector<int16_t> pcm = SoundSynth::render(recipe->second);
  if (pcm.empty()) return 0;
  if (!sound.buffer) alGenBuffers(1, &sound.buffer);
  alBufferData(sound.buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               SoundSynth::kRate);
  sound.recipe = recipe->second;
  return sound.buffer;
}

void OpenAlAudio::prepare() {
  if (!context_ || !assets_) return;
  for (const auto& [name, recipe] : assets_->sounds) bufferFor(name);
}

unsigned OpenAlAudio::sourceFor(ObjectId id) {
  auto found = sources_.find(key(id));
  if (found != sources_.end()) return found->second;
  unsigned source = 0;
  if (!idle_.empty()) {
    source = idle_.back();
    idle_.pop_back();
  } else {
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this one stays silent
  }
  sources_.emplace(key(id), source);
  return source;
}

void OpenAlAudio::play(ObjectId id, const std::string&, const AudioData& audio) {
  if (!context_) return;
  unsigned buffer = bufferFor(audio.sound);
  unsigned source = buffer ? sourceFor(id) : 0;
  if (!source) return;
  // A source has to be stopped before its buffer can be exchanged; this also makes a repeated play
  // start from the beginning.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, audio.loop ? AL_TRUE : AL_FALSE);
  const float volume = std::clamp(audio.volume, 0.0f, 1.0f);
  if (audio.loop)
    loops_[source] = volume;
  else
    loops_.erase(source);
  // loops_ keeps the sound's own volume, not the scaled gain. A loop of 0.5 at music level 0.3
  // plays at 0.15 and returns to 0.5 at level 1. Sounds that do not loop ignore the music level.
  alSourcef(source, AL_GAIN, audio.loop ? volume * musicLevel_ : volume);
  if (suspended_)
    paused_.push_back(source);  // heard once the window is back
  else
    alSourcePlay(source);
}

void OpenAlAudio::cue(const std::string& sound) {
  if (!context_ || suspended_) return;  // a cue is of its moment: none is kept for later
  const unsigned buffer = bufferFor(sound);
  if (!buffer) return;
  if (!cueSource_) {
    alGenSources(1, &cueSource_);
    if (alGetError() != AL_NO_ERROR) {
      cueSource_ = 0;
      return;
    }
  }
  alSourceStop(cueSource_);
  alSourcei(cueSource_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(cueSource_, AL_GAIN, 0.8f);
  alSourcePlay(cueSource_);
}

void OpenAlAudio::setMusicLevel(float level) {
  if (!context_ || level == musicLevel_) return;
  musicLevel_ = level;
  for (const auto& [source, volume] : loops_) alSourcef(source, AL_GAIN, volume * level);
}

void OpenAlAudio::setSuspended(bool suspended) {
  if (!context_ || suspended == suspended_) return;
  suspended_ = suspended;
  if (!suspended) {
    for (unsigned source : paused_) alSourcePlay(source);
    paused_.clear();
    return;
  }
  // Only sources playing right now are noted, so resuming does not restart sounds that had already
  // ended.
  for (const auto& [object, source] : sources_) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) continue;
    alSourcePause(source);
    paused_.push_back(source);
  }
}

void OpenAlAudio::stop(ObjectId id, const std::string&) {
  if (!context_) return;
  auto found = sources_.find(key(id));
  if (found == sources_.end()) return;
  alSourceStop(found->second);
  // Without this, a sound stopped while suspended would start again on resume. The source itself
  // stays with its object for the next play.
  std::erase(paused_, found->second);
}

void OpenAlAudio::sceneUnloaded() {
  if (!context_) return;
  for (auto& [object, source] : sources_) {
    alSourceStop(source);
    // Detaching the buffer leaves an idle source with no hold on it, so the buffer can be refilled
    // or deleted.
    alSourcei(source, AL_BUFFER, 0);
    idle_.push_back(source);
  }
  sources_.clear();
  loops_.clear();
  paused_.clear();
}

}  // namespace ll
