#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"

namespace engine::sdl {

// The game's audio output through SDL_mixer: one-shot effects on free mixer channels, panned a
// little by their world x, and the music looping on a channel of its own. The samples come from the
// sound library (44100 Hz stereo int16, synthesised from the recipes in content/sounds), handed to
// the mixer without a copy, so the library outlives every chunk made from it.
class SdlAudioOutput final : public AudioOutput {
  public:
    // Opens the audio device and reads the recipes; none (with a log line) when there is no device.
    static std::unique_ptr<SdlAudioOutput> Open(const std::string& soundsDir);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void PlayOneShot(const AudioClip& clip, Vec3 position, float volume) override;
    void SetMusic(const AudioClip& clip, float volume) override;

  private:
    SdlAudioOutput() = default;
    Mix_Chunk* Chunk(const std::string& name);

    SoundLibrary library_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // none for a clip that has no samples
    std::string musicClip_;
    bool subsystem_ = false;
    bool open_ = false;
};

}  // namespace engine::sdl
