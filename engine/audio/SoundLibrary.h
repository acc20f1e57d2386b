#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine {

struct SoundRecipe;

// SoundLibrary holds the sounds of a content folder: one JSON recipe per clip (the file name
// without ".json" is the clip's name), each describing instruments and the notes or step patterns
// they play. Recipes are read and checked by Load; a clip is synthesised the first time it is
// asked for and kept, so start-up stays quick and a sound that is never played costs nothing.
// Samples are 44100 Hz interleaved stereo int16, ready for a mixer; a loop's last sample leads
// straight into its first. The output backend asks for samples by the names the scene gives its
// audio clips; the library knows nothing of what the sounds mean. It is used from one thread (the
// main one); a long loop takes some 100-200 ms to render on first request, so a host that must not
// stall a frame asks for it at a quiet moment.
//
// Recipe format (every field optional unless marked; unknown fields are errors, so typos show):
//   "about": text for the reader; "loop": true for music; "peakDb": peak level (default -3);
//   "tempo": beats per minute for tracks (default 120); "beats": the length of a loop (required
//   with "loop"); "tones": named instruments; "notes": single notes in seconds; "tracks": step
//   patterns in beats; "echo": {"delay", "feedback", "mix", "crossfeed"} over the whole clip.
//   An instrument: "wave" (sine, square, triangle, saw, noise), "volume", "attack", "decay",
//   "sustain", "release", "sweep" (semitones), "sweepTime", "duty", "detune" (cents), "lowPass",
//   "lowPassEnd", "highPass" (Hz), "pan".
//   A note: "tone" (a name from "tones" or an instrument), "at" and "hold" (seconds), and "freq"
//   (Hz) or "note" ("C5"), "velocity".
//   A track: "tone", "step" (beats per token), "pattern" (text or list of texts, see
//   Synth::ParsePattern), "velocity", "transpose" (semitones), "repeat", "offset" (beats).
class SoundLibrary {
  public:
    static constexpr int kSampleRate = Synth::kSampleRate;
    static constexpr int kChannels = Synth::kChannels;

    SoundLibrary();
    ~SoundLibrary();
    SoundLibrary(SoundLibrary&&) noexcept;
    SoundLibrary& operator=(SoundLibrary&&) noexcept;

    // Reads every *.json recipe in the folder. A recipe that cannot be read is logged with its
    // file and field and left out; the others still load. False when the folder cannot be read or
    // any recipe was left out.
    bool Load(const std::string& soundsDir);
    // Adds or replaces one clip from recipe text; `origin` names it in messages. False (logged)
    // when the recipe is not valid.
    bool AddRecipe(std::string_view clipName, std::string_view jsonText, std::string_view origin = {});

    // The clip's samples, rendered on first request; nullptr (logged once per name) when there is
    // no recipe of that name. The pointer stays valid until the clip's recipe is replaced or the
    // library is destroyed.
    const Pcm* Samples(std::string_view clipName) const;
    // The clip transposed by whole semitones (-24..24, clamped), rendered and kept per step; the
    // tempo stays, only pitches move. For sounds that rise with a game value.
    const Pcm* Samples(std::string_view clipName, int semitones) const;
    // Lets go of the clip's samples, every transposition of it: the recipe stays, and the next request
    // renders them again. Pointers handed out for the clip are invalid from here on. For a long loop
    // that is no longer played (some megabytes).
    void Forget(std::string_view clipName);
    // The bytes of samples the library holds, over every clip.
    size_t RenderedBytes() const;
    // True when the clip is meant to repeat without a gap (music).
    bool IsLoop(std::string_view clipName) const;
    // Names of every clip that has a recipe, sorted.
    std::vector<std::string> ClipNames() const;

  private:
    struct Entry {
        std::unique_ptr<SoundRecipe> recipe;
        std::map<int, Pcm> rendered;  // by semitone shift
    };
    Entry* Find(std::string_view clipName) const;

    mutable std::map<std::string, Entry, std::less<>> entries_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
