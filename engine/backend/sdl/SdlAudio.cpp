#include "engine/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

constexpr int kMusicChannel = 0;  // reserved: effects never take it
constexpr int kChannels = 16;
// Effects are panned by their world x, at most this far to one side: enough to place a sound,
// never enough to lose it in one ear.
constexpr float kMaxPan = 0.35f;
constexpr float kHalfViewWidth = 8.9f;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(const std::string& soundsDir) {
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    output->subsystem_ = true;
    // No format changes allowed: SDL converts to the device, so the library's samples fit as they are.
    if (Mix_OpenAudioDevice(SoundLibrary::kSampleRate, AUDIO_S16SYS, SoundLibrary::kChannels, 1024, nullptr,
                            0) != 0) {
        LogWarning(std::string("no audio: ") + Mix_GetError());
        return nullptr;
    }
    output->open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    if (!output->library_.Load(soundsDir)) LogWarning("some sounds in " + soundsDir + " could not be read");
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) {
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::Chunk(const std::string& name) {
    if (auto found = chunks_.find(name); found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    if (const std::vector<int16_t>* samples = library_.Samples(name);
        samples != nullptr && !samples->empty()) {
        // QuickLoad keeps a pointer to the samples, which the library keeps for its lifetime.
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples->data())),
                                  static_cast<Uint32>(samples->size() * sizeof(int16_t)));
        if (chunk == nullptr) LogWarning("sound \"" + name + "\": " + Mix_GetError());
    }
    chunks_.emplace(name, chunk);
    return chunk;
}

void SdlAudioOutput::PlayOneShot(const AudioClip& clip, Vec3 position, float volume) {
    if (clip.empty() || volume <= 0.0f) return;
    Mix_Chunk* chunk = Chunk(clip.name);
    if (chunk == nullptr) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy: a crowd of effects, one fewer is not missed
    Mix_Volume(channel, MixerVolume(volume));
    const float pan = std::clamp(position.x / kHalfViewWidth, -1.0f, 1.0f) * kMaxPan;
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

void SdlAudioOutput::SetMusic(const AudioClip& clip, float volume) {
    if (clip.empty()) {
        Mix_HaltChannel(kMusicChannel);
        musicClip_.clear();
        return;
    }
    if (clip.name != musicClip_ || Mix_Playing(kMusicChannel) == 0) {
        Mix_Chunk* chunk = Chunk(clip.name);
        Mix_HaltChannel(kMusicChannel);
        musicClip_ = clip.name;
        if (chunk == nullptr) return;
        Mix_PlayChannel(kMusicChannel, chunk, -1);
    }
    Mix_Volume(kMusicChannel, MixerVolume(volume));
}

}  // namespace engine::sdl
