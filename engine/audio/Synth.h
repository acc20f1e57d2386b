#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/PageAllocator.h"

namespace engine {

// Interleaved stereo samples as the synthesiser hands them out and the sound library keeps them, and
// the float mix they are made from: megabytes for a music loop, so in pages of their own.
using Pcm = std::vector<int16_t, PageAllocator<int16_t>>;
using MixBuffer = std::vector<float, PageAllocator<float>>;

// Synth is a small offline synthesiser: it mixes notes played by simple instruments (an
// oscillator with a pitch sweep, an ADSR envelope and two filters) into a float buffer and hands
// the result out as 44100 Hz interleaved stereo int16, normalised to a chosen peak. Sounds are
// made once, ahead of playback, so nothing here runs on the audio thread. A buffer built with
// Wrap::Yes is a loop: whatever sounds past its end (a note's release, an echo) continues at its
// start, so the loop joins itself without a click. The sound library builds its clips from
// recipes with it; the synthesiser itself knows nothing of any recipe format.

enum class Waveform : uint8_t { Sine, Square, Triangle, Saw, Noise };

// Loudness over a note's life. The attack rises linearly; decay and release fall on a quadratic
// curve, which sounds closer to a struck or plucked body than a straight line does.
struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0.08f;    // seconds from full level to the sustain level
    float sustain = 0.6f;   // level (0..1) held while the note is held
    float release = 0.08f;  // seconds from the level at note-off to silence
};

// How an instrument sounds, independent of when and at which pitch it plays.
struct ToneDef {
    Waveform waveform = Waveform::Sine;
    float volume = 1.0f;          // linear gain of the note
    float sweepSemitones = 0.0f;  // pitch glide over sweepSeconds (negative falls), exponential
    float sweepSeconds = 0.0f;    // length of the glide; 0 glides over the whole note
    float dutyCycle = 0.5f;       // square only: fraction of the period spent high (0.05..0.95)
    float detuneCents = 0.0f;     // > 0 adds a second oscillator this far above, for a wider sound
    float lowPassHz = 0.0f;       // two-pole low-pass cutoff at note start; 0 leaves it open
    float lowPassEndHz = 0.0f;    // cutoff at the note's end (swept exponentially); 0 keeps the start
    float highPassHz = 0.0f;      // one-pole high-pass cutoff; 0 leaves it open
    float pan = 0.0f;             // -1 left .. 0 centre .. 1 right, constant power
    Envelope envelope;
};

// One note in seconds. The note sounds for holdSeconds plus its envelope's release.
struct NoteEvent {
    double startSeconds = 0.0;
    double holdSeconds = 0.1;
    float frequencyHz = 440.0f;
    float velocity = 1.0f;  // linear gain on top of the tone's volume
};

// One note of a sequence, in beats and MIDI note numbers (60 is middle C, 69 is A 440 Hz).
struct SequenceNote {
    double beat = 0.0;
    double lengthBeats = 1.0;
    int midiNote = 60;
    float velocity = 1.0f;
};

// A feedback echo on the whole mix.
struct EchoDef {
    float delaySeconds = 0.0f;  // 0 turns the echo off
    float feedback = 0.3f;      // 0..0.9: level of each repeat relative to the one before
    float mix = 0.25f;          // level of the echoes added to the dry signal
    float crossfeed = 0.5f;     // 0..1: how much each repeat moves to the other channel
};

enum class Wrap { No, Yes };

class Synth {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    // Longest buffer a synth makes; longer requests are cut to this, since no game sound needs more.
    static constexpr double kMaxSeconds = 120.0;

    Synth(double seconds, Wrap wrap = Wrap::No);

    // Mixes one note in. Parts that fall past the end are dropped, or wrap to the start for a loop.
    void Play(const ToneDef& tone, const NoteEvent& note);
    // Plays sequence notes at a tempo (beats per minute), shifted by offsetSeconds.
    void PlaySequence(const ToneDef& tone, const std::vector<SequenceNote>& notes, float tempoBpm,
                      double offsetSeconds = 0.0);
    // Runs the echo over everything mixed so far (a loop's echoes wrap like its notes).
    void ApplyEcho(const EchoDef& echo);

    // The mix as interleaved stereo int16, scaled so that its loudest sample sits at peakDbfs
    // (for example -3). A silent mix stays silent.
    Pcm Render(float peakDbfs = -3.0f) const;

    size_t Frames() const { return frames_; }
    bool Wraps() const { return wrap_ == Wrap::Yes; }
    // Every sample of one channel-interleaved float mix, before normalisation.
    const MixBuffer& Mix() const { return mix_; }

    // How long a note sounds, release included.
    static double NoteSeconds(const ToneDef& tone, const NoteEvent& note);
    // Frequency of a MIDI note number in equal temperament, A4 (69) at 440 Hz.
    static float MidiToHz(float midiNote);
    // A note name such as "C4", "F#3" or "Bb2" as a MIDI note number (C4 is 60); none when the text
    // is not a note name.
    static std::optional<int> ParseNoteName(std::string_view name);
    // A step pattern as sequence notes. Tokens are separated by spaces; each token fills one step
    // of stepBeats: a note name ("E4") or a chord of names joined by '+' ("C4+E4+G4") starts
    // notes, "-" holds the notes before it one step longer, "." is a rest, "|" is ignored (it only
    // marks bars for the reader). On an unknown token returns none and sets error.
    static std::optional<std::vector<SequenceNote>> ParsePattern(std::string_view pattern, double stepBeats,
                                                                 std::string* error = nullptr);

  private:
    void Add(size_t frame, float left, float right);

    size_t frames_;
    Wrap wrap_;
    MixBuffer mix_;
    uint32_t noiseSeed_ = 0x9e3779b9u;  // changes per note so that two noise notes differ
};

}  // namespace engine
