#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine {

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto found = parameters_.find(parameter);
    if (found == parameters_.end()) return false;
    found->second = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto found = parameters_.find(parameter);
    if (found == parameters_.end()) return false;
    value = found->second;
    return true;
}

void SilentAudioOutput::PlayOneShot(const AudioClip& clip, Vec3 position, float volume) {
    if (played.size() >= 1024) played.erase(played.begin(), played.begin() + 512);
    played.push_back({clip.name, position, volume, clip.semitones});
}

namespace {
AudioOutput*& Installed() {
    static SilentAudioOutput silent;
    static AudioOutput* output = &silent;
    return output;
}
}  // namespace

AudioOutput& CurrentAudioOutput() {
    return *Installed();
}

namespace {
uint64_t& Generation() {
    static uint64_t generation = 1;
    return generation;
}
}  // namespace

void InstallAudioOutput(AudioOutput* output) {
    static SilentAudioOutput fallback;
    Installed() = output != nullptr ? output : &fallback;
    ++Generation();
}

uint64_t AudioOutputGeneration() {
    return Generation();
}

void PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume) {
    if (clip.empty()) return;
    CurrentAudioOutput().PlayOneShot(clip, position, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::Update() {
    float mixerVolume = 1.0f;
    if (outputAudioMixerGroup) outputAudioMixerGroup->GetFloat("volume", mixerVolume);
    const float effective = playing_ ? std::clamp(volume * mixerVolume, 0.0f, 1.0f) : 0.0f;
    const bool sameClip = playing_ ? sentClip_ == clip.name : sentClip_.empty();
    if (effective == sentVolume_ && sameClip && sentGeneration_ == AudioOutputGeneration()) return;
    sentGeneration_ = AudioOutputGeneration();
    sentVolume_ = effective;
    sentClip_ = playing_ ? clip.name : std::string();
    CurrentAudioOutput().SetMusic(playing_ ? clip : AudioClip{}, effective);
}

void AudioSource::OnDisable() {
    sentVolume_ = -1.0f;
    sentClip_.clear();
    CurrentAudioOutput().SetMusic(AudioClip{}, 0.0f);
}

}  // namespace engine
