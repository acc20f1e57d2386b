/*
 * Turns JSON recipes into playable samples. Load hands each file's text to AddRecipe, where
 * RecipeReader checks every field and resolves tone names, note names and patterns into a
 * SoundRecipe. Nothing is synthesised at that point: Samples renders a clip through RenderRecipe
 * on the first request for a transposition and keeps the result beside the recipe. Forget drops
 * those renderings but keeps the recipe, so a later request renders again. Problems in a recipe
 * are logged with the path of the field at fault, and the clip is then not added.
 */
#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

// A checked recipe: everything the synthesiser needs, with names resolved.
struct SoundRecipe {
    // A single note is timed in seconds and pitched in hertz, so the recipe's tempo does not
    // affect it.
    struct Note {
        ToneDef tone;
        NoteEvent event;
    };
    // Track notes stay in beats and MIDI numbers; RenderRecipe applies tempo and semitones when it
    // plays them.
    struct Track {
        ToneDef tone;
        std::vector<SequenceNote> notes;  // beats from the clip's start, transposition applied
    };
    bool loop = false;
    float peakDb = -3.0f;
    float tempo = 120.0f;
    double beats = 0.0;  // 0: a clip as long as its notes
    std::vector<Note> notes;
    std::vector<Track> tracks;
    EchoDef echo;
};

namespace {

using nlohmann::json;

// The longest clip or loop a recipe may ask for; a typo in "beats" should not eat memory.
constexpr double kLongestSeconds = 90.0;

// Reads one recipe and remembers the first problem together with the path of the field at fault.
class RecipeReader {
  public:
    std::string error;

    // Keeps only the first message, since a later failure may just follow from it. It returns
    // false so that a check can end with "return Fail(...)", and an empty path, used for the
    // recipe as a whole, leaves out the prefix.
    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = (path.empty() ? std::string() : path + ": ") + what;
        return false;
    }

    // Refuses any key outside the list, so a misspelt optional field is reported instead of
    // silently leaving its default in place. It also establishes that the value is an object,
    // which the lookups after it rely on.
    bool CheckKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
        if (!object.is_object()) return Fail(path, "expected an object");
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::find_if(known.begin(), known.end(), [&key](const char* k) { return key == k; }) ==
                known.end()) {
                return Fail(Join(path, key), "unknown field");
            }
        }
        return true;
    }

    // A number in [low, high] or the fallback when absent.
    bool Number(const json& object, const std::string& path, const char* key, double low, double high,
                double& out) {
        auto found = object.find(key);
        // An absent key leaves `out` untouched, so the value the caller put there beforehand is
        // the default.
        if (found == object.end()) return true;
        if (!found->is_number()) return Fail(Join(path, key), "expected a number");
        const double value = found->get<double>();
        // Both bounds are allowed. The test is written as a negation so that a NaN, which fails
        // every comparison, is refused too.
        if (!(value >= low && value <= high)) {
            std::ostringstream range;
            range << "must lie between " << low << " and " << high;
            return Fail(Join(path, key), range.str());
        }
        out = value;
        return true;
    }
    bool Number(const json& object, const std::string& path, const char* key, double low, double high,
                float& out) {
        // Starting from the current float carries the default through the double overload when the
        // key is absent.
        double value = out;
        if (!Number(object, path, key, low, high, value)) return false;
        out = static_cast<float>(value);
        return true;
    }

    // Overwrites only the fields that are present, so the rest keep ToneDef's defaults. A failure
    // can leave the tone half filled; the callers then give up on the whole recipe.
    bool Tone(const json& object, const std::string& path, ToneDef& tone) {
        if (!CheckKeys(object, path,
                       {"wave", "volume", "attack", "decay", "sustain", "release", "sweep", "sweepTime",
                        "duty", "detune", "lowPass", "lowPassEnd", "highPass", "pan"})) {
            return false;
        }
        auto wave = object.find("wave");
        if (wave != object.end()) {
            static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                                      {"square", Waveform::Square},
                                                                      {"triangle", Waveform::Triangle},
                                                                      {"saw", Waveform::Saw},
                                                                      {"noise", Waveform::Noise}};
            // A value that is not a string goes straight to the end of the table and so gets the
            // same message as an unknown name.
            const auto* match = wave->is_string()
                                    ? std::find_if(std::begin(kWaves), std::end(kWaves),
                                                   [&wave](const auto& w) { return *wave == w.first; })
                                    : std::end(kWaves);
            if (match == std::end(kWaves)) {
                return Fail(Join(path, "wave"), "expected one of sine, square, triangle, saw, noise");
            }
            tone.waveform = match->second;
        }
        // The chain stops at the first bad field, which is therefore the one reported.
        return Number(object, path, "volume", 0.0, 4.0, tone.volume) &&
               Number(object, path, "attack", 0.0, 10.0, tone.envelope.attack) &&
               Number(object, path, "decay", 0.0, 10.0, tone.envelope.decay) &&
               Number(object, path, "sustain", 0.0, 1.0, tone.envelope.sustain) &&
               Number(object, path, "release", 0.0, 10.0, tone.envelope.release) &&
               Number(object, path, "sweep", -48.0, 48.0, tone.sweepSemitones) &&
               Number(object, path, "sweepTime", 0.0, 10.0, tone.sweepSeconds) &&
               Number(object, path, "duty", 0.05, 0.95, tone.dutyCycle) &&
               Number(object, path, "detune", 0.0, 100.0, tone.detuneCents) &&
               Number(object, path, "lowPass", 0.0, 20000.0, tone.lowPassHz) &&
               Number(object, path, "lowPassEnd", 0.0, 20000.0, tone.lowPassEndHz) &&
               Number(object, path, "highPass", 0.0, 20000.0, tone.highPassHz) &&
               Number(object, path, "pan", -1.0, 1.0, tone.pan);
    }

    // "tone" of a note or track: a name from "tones" or an instrument written in place.
    bool ToneRef(const json& object, const std::string& path, const std::map<std::string, ToneDef>& tones,
                 ToneDef& tone) {
        auto found = object.find("tone");
        if (found == object.end()) return Fail(Join(path, "tone"), "missing");
        if (found->is_string()) {
            auto named = tones.find(found->get<std::string>());
            if (named == tones.end()) {
                return Fail(Join(path, "tone"), "no tone named '" + found->get<std::string>() + "'");
            }
            // The tone is copied, so each note or track owns its instrument and the map of names
            // can go once reading ends.
            tone = named->second;
            return true;
        }
        return Tone(*found, Join(path, "tone"), tone);
    }

    // Fills the recipe in dependency order: tempo and beats before the length check, and named
    // tones before the notes and tracks that refer to them. The order of the keys in the JSON
    // therefore does not matter.
    bool Read(const json& root, SoundRecipe& recipe) {
        if (!CheckKeys(root, "",
                       {"about", "loop", "peakDb", "tempo", "beats", "tones", "notes", "tracks", "echo"})) {
            return false;
        }
        if (auto loop = root.find("loop"); loop != root.end()) {
            if (!loop->is_boolean()) return Fail("loop", "expected true or false");
            recipe.loop = loop->get<bool>();
        }
        if (!Number(root, "", "peakDb", -24.0, 0.0, recipe.peakDb) ||
            !Number(root, "", "tempo", 20.0, 400.0, recipe.tempo) ||
            !Number(root, "", "beats", 0.0, 1024.0, recipe.beats)) {
            return false;
        }
        // RenderRecipe derives a length from the notes only for clips that do not loop, so a loop
        // without beats would have a length of zero.
        if (recipe.loop && recipe.beats <= 0.0) return Fail("beats", "a loop needs its length in beats");
        // At tempo 120, 180 beats last 180 * 60 / 120 = 90 s and pass, while 181 beats last 90.5 s
        // and fail. The tempo is at least 20 here, so the division is sound.
        if (recipe.beats * 60.0 / recipe.tempo > kLongestSeconds) return Fail("beats", "longer than 90 s");

        std::map<std::string, ToneDef> tones;
        if (auto found = root.find("tones"); found != root.end()) {
            if (!found->is_object()) return Fail("tones", "expected an object of named tones");
            for (const auto& [name, value] : found->items()) {
                ToneDef tone;
                // Tones are read with Tone, not ToneRef, so one named tone cannot refer to
                // another.
                if (!Tone(value, "tones." + name, tone)) return false;
                tones[name] = tone;
            }
        }
        if (auto found = root.find("notes"); found != root.end()) {
            if (!found->is_array()) return Fail("notes", "expected a list");
            for (size_t i = 0; i < found->size(); ++i) {
                if (!Note((*found)[i], "notes[" + std::to_string(i) + "]", tones, recipe)) return false;
            }
        }
        if (auto found = root.find("tracks"); found != root.end()) {
            if (!found->is_array()) return Fail("tracks", "expected a list");
            for (size_t i = 0; i < found->size(); ++i) {
                if (!Track((*found)[i], "tracks[" + std::to_string(i) + "]", tones, recipe)) return false;
            }
        }
        // Empty lists count as missing, because the test looks at what was read and not at which
        // keys exist.
        if (recipe.notes.empty() && recipe.tracks.empty()) return Fail("", "has neither notes nor tracks");
        if (auto found = root.find("echo"); found != root.end()) {
            // Feedback stops at 0.9 so that each repeat is quieter than the one before; EchoTail
            // needs its logarithm to be negative to count the repeats.
            if (!CheckKeys(*found, "echo", {"delay", "feedback", "mix", "crossfeed"}) ||
                !Number(*found, "echo", "delay", 0.001, 4.0, recipe.echo.delaySeconds) ||
                !Number(*found, "echo", "feedback", 0.0, 0.9, recipe.echo.feedback) ||
                !Number(*found, "echo", "mix", 0.0, 1.0, recipe.echo.mix) ||
                !Number(*found, "echo", "crossfeed", 0.0, 1.0, recipe.echo.crossfeed)) {
                return false;
            }
        }
        return true;
    }

  private:
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    // Reads one entry of "notes" and appends it only after all checks have passed. Whichever way
    // the pitch is given, it ends up as a frequency in hertz.
    bool Note(const json& object, const std::string& path, const std::map<std::string, ToneDef>& tones,
              SoundRecipe& recipe) {
        SoundRecipe::Note note;
        if (!CheckKeys(object, path, {"tone", "at", "hold", "freq", "note", "velocity"}) ||
            !ToneRef(object, path, tones, note.tone) ||
            !Number(object, path, "at", 0.0, kLongestSeconds, note.event.startSeconds) ||
            !Number(object, path, "hold", 0.0, kLongestSeconds, note.event.holdSeconds) ||
            !Number(object, path, "velocity", 0.0, 4.0, note.event.velocity)) {
            return false;
        }
        const bool hasFreq = object.contains("freq"), hasNote = object.contains("note");
        // Equal flags mean that both keys are present or that neither is, and both cases are
        // refused.
        if (hasFreq == hasNote) return Fail(path, "give exactly one of freq and note");
        if (hasFreq) {
            if (!Number(object, path, "freq", 1.0, 20000.0, note.event.frequencyHz)) return false;
        } else {
            // Indexing a const json object requires the key to exist, which hasNote has
            // established.
            const json& name = object["note"];
            const std::optional<int> midi =
                name.is_string() ? Synth::ParseNoteName(name.get<std::string>()) : std::nullopt;
            if (!midi) return Fail(Join(path, "note"), "expected a note name such as \"C5\" or \"F#3\"");
            note.event.frequencyHz = Synth::MidiToHz(static_cast<float>(*midi));
        }
        recipe.notes.push_back(note);
        return true;
    }

    // Expands a text pattern into a flat list of notes, with repeats, offset and transposition
    // already applied. The track is built locally and moved into the recipe at the end, so a
    // failure adds nothing to it.
    bool Track(const json& object, const std::string& path, const std::map<std::string, ToneDef>& tones,
               SoundRecipe& recipe) {
        SoundRecipe::Track track;
        double step = 1.0, transpose = 0.0, repeat = 1.0, offset = 0.0;
        float velocity = 1.0f;
        if (!CheckKeys(object, path,
                       {"tone", "step", "pattern", "velocity", "transpose", "repeat", "offset"}) ||
            !ToneRef(object, path, tones, track.tone) ||
            !Number(object, path, "step", 1.0 / 64.0, 64.0, step) ||
            !Number(object, path, "velocity", 0.0, 4.0, velocity) ||
            !Number(object, path, "transpose", -48.0, 48.0, transpose) ||
            !Number(object, path, "repeat", 1.0, 256.0, repeat) ||
            !Number(object, path, "offset", 0.0, 1024.0, offset)) {
            return false;
        }
        // Both values were read as doubles, so 2.0 is accepted and 1.5 refused; after this the
        // casts to int below lose nothing.
        if (transpose != std::floor(transpose))
            return Fail(Join(path, "transpose"), "expected whole semitones");
        if (repeat != std::floor(repeat)) return Fail(Join(path, "repeat"), "expected a whole number");
        auto found = object.find("pattern");
        if (found == object.end()) return Fail(Join(path, "pattern"), "missing");
        std::string text;
        if (found->is_string()) {
            text = found->get<std::string>();
        } else if (found->is_array() && std::all_of(found->begin(), found->end(),
                                                    [](const json& line) { return line.is_string(); })) {
            // The added space keeps the last token of one line apart from the first of the next:
            // "C4" and "E4" become "C4 E4 ", not "C4E4".
            for (const json& line : *found) text += line.get<std::string>() + " ";
        } else {
            return Fail(Join(path, "pattern"), "expected a text or a list of texts");
        }
        std::string patternError;
        const auto notes = Synth::ParsePattern(text, step, &patternError);
        if (!notes) return Fail(Join(path, "pattern"), patternError);
        // A pattern lasts one step per token, rests included, so that a repeat starts on the grid.
        size_t tokens = 0;
        std::istringstream words(text);
        // Bar marks are skipped because they take up no time. Eight other tokens with a step of
        // 0.5 make a pattern of 4 beats.
        for (std::string word; words >> word;) tokens += word != "|";
        const double patternBeats = static_cast<double>(tokens) * step;
        for (int r = 0; r < static_cast<int>(repeat); ++r) {
            // Each pass copies the parsed note, so shifts do not add up from one repeat to the
            // next.
            for (SequenceNote n : *notes) {
                // With an offset of 2 and a pattern of 4 beats, a note on beat 1 lands on beat 3
                // in the first pass and on beat 7 in the second.
                n.beat += offset + r * patternBeats;
                n.midiNote += static_cast<int>(transpose);
                n.velocity = velocity;
                // Checked after transposing, since a valid note can be moved out of range: 120
                // raised by 12 gives 132 and is refused.
                if (n.midiNote < 0 || n.midiNote > 127)
                    return Fail(Join(path, "transpose"), "note out of range");
                track.notes.push_back(n);
            }
        }
        recipe.tracks.push_back(std::move(track));
        return true;
    }
};

// Estimates how many seconds of echo to leave after the last note. Without feedback, one delay is
// enough.
double EchoTail(const EchoDef& echo) {
    if (echo.delaySeconds <= 0.0f || echo.feedback <= 0.0f || echo.mix <= 0.0f) return echo.delaySeconds;
    // Repeats until they fall 40 dB below the first one.
    const double repeats = std::ceil(std::log(0.01) / std::log(static_cast<double>(echo.feedback)));
    // For a delay of 0.25 s and feedback 0.5, log(0.01) / log(0.5) is about 6.6, so 7 repeats and
    // a tail of 0.25 * 8 = 2 s. Strong feedback with a long delay would ask for far more, hence
    // the limit of 3 s.
    return std::min(3.0, echo.delaySeconds * (repeats + 1.0));
}

// Works out the clip's length first, because the Synth is created with it, then plays notes and
// tracks, applies the echo to the whole mix and renders it at the recipe's peak level. The recipe
// is only read, so one recipe serves every transposition.
Pcm RenderRecipe(const SoundRecipe& recipe, int semitones) {
    // Twelve semitones double the frequency: 12 gives 2, -12 gives 0.5 and 0 gives 1.
    const float pitch = std::exp2(static_cast<float>(semitones) / 12.0f);
    const double secondsPerBeat = 60.0 / recipe.tempo;
    double seconds = recipe.beats * secondsPerBeat;
    // Given beats fix the length exactly, with no tail added; only a clip without them is measured
    // by the note that ends last.
    if (!recipe.loop && recipe.beats <= 0.0) {
        for (const auto& note : recipe.notes) {
            seconds = std::max(seconds, note.event.startSeconds + Synth::NoteSeconds(note.tone, note.event));
        }
        for (const auto& track : recipe.tracks) {
            for (const SequenceNote& n : track.notes) {
                // Only start and length matter for this measurement, so the frequency and velocity
                // are filler.
                const NoteEvent event{n.beat * secondsPerBeat, n.lengthBeats * secondsPerBeat, 0.0f, 1.0f};
                seconds = std::max(seconds, event.startSeconds + Synth::NoteSeconds(track.tone, event));
            }
        }
        seconds += EchoTail(recipe.echo) + 0.005;
    }
    // Reading limits "beats" to 90 s, but a note may start at up to 90 s and hold for as long
    // again, so a measured length needs its own limit. The extra 3 s match the longest tail
    // EchoTail returns.
    Synth synth(std::min(seconds, kLongestSeconds + 3.0), recipe.loop ? Wrap::Yes : Wrap::No);
    for (const auto& note : recipe.notes) {
        NoteEvent event = note.event;
        event.frequencyHz *= pitch;
        synth.Play(note.tone, event);
    }
    for (const auto& track : recipe.tracks) {
        std::vector<SequenceNote> notes = track.notes;
        // Single notes are transposed by scaling their frequency, but a sequence is given in MIDI
        // numbers, so here the shift is added, on a copy that leaves the recipe as it was.
        for (SequenceNote& n : notes) n.midiNote += semitones;
        synth.PlaySequence(track.tone, notes, recipe.tempo);
    }
    synth.ApplyEcho(recipe.echo);
    return synth.Render(recipe.peakDb);
}

}  // namespace

// These are defaulted here because SoundRecipe is a complete type only in this source file, and
// destroying the owned recipes needs the complete type.
SoundLibrary::SoundLibrary() = default;
SoundLibrary::~SoundLibrary() = default;
SoundLibrary::SoundLibrary(SoundLibrary&&) noexcept = default;
SoundLibrary& SoundLibrary::operator=(SoundLibrary&&) noexcept = default;

// Adds every .json file directly inside the folder, named after the file without its extension:
// "click.json" becomes the clip "click". A bad file is logged and skipped while the others still
// load; the result is true only if all of them were accepted.
bool SoundLibrary::Load(const std::string& soundsDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(soundsDir, ec);
    if (ec) {
        LogWarning("sounds: cannot read folder '" + soundsDir + "': " + ec.message());
        return false;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : it) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the load order, and with it the order of
    // warnings, repeatable.
    std::sort(files.begin(), files.end());
    bool allRead = true;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // This tests the file and not the text stream, so an empty file passes here and is
        // reported by AddRecipe as invalid JSON.
        if (!in) {
            LogWarning("sounds: cannot read '" + file.string() + "'");
            allRead = false;
            continue;
        }
        // AddRecipe stands on the left of && so that it still runs after an earlier file has
        // failed.
        allRead = AddRecipe(file.stem().string(), text.str(), file.string()) && allRead;
    }
    return allRead;
}

// Adds a clip or replaces the one of the same name. The recipe is read into a fresh object and
// stored only once it is valid, so a bad text leaves an existing clip as it was. Replacing a clip
// destroys its samples, so pointers obtained from Samples for it must no longer be used.
bool SoundLibrary::AddRecipe(std::string_view clipName, std::string_view jsonText, std::string_view origin) {
    const std::string where = origin.empty() ? std::string(clipName) : std::string(origin);
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        LogWarning("sounds: " + where + ": not valid JSON: " + e.what());
        return false;
    }
    auto recipe = std::make_unique<SoundRecipe>();
    RecipeReader reader;
    if (!reader.Read(root, *recipe)) {
        LogWarning("sounds: " + where + ": " + reader.error);
        return false;
    }
    Entry& entry = entries_[std::string(clipName)];
    entry.recipe = std::move(recipe);
    // Renderings made from the previous recipe would otherwise still be served under this name.
    entry.rendered.clear();
    return true;
}

SoundLibrary::Entry* SoundLibrary::Find(std::string_view clipName) const {
    auto found = entries_.find(clipName);
    if (found != entries_.end()) return &found->second;
    // The insert succeeds only the first time a name is missing, so a clip requested over and over
    // is logged once.
    if (warned_.insert(std::string(clipName)).second) {
        LogWarning("sounds: no recipe for clip '" + std::string(clipName) + "'");
    }
    return nullptr;
}

const Pcm* SoundLibrary::Samples(std::string_view clipName) const {
    return Samples(clipName, 0);
}

// Renders on first use and returns the kept samples afterwards, so the first call for a
// transposition is the slow one. The library owns the samples: the pointer is good until Forget or
// AddRecipe clears this clip, or the library goes. An unknown clip gives null.
const Pcm* SoundLibrary::Samples(std::string_view clipName, int semitones) const {
    Entry* entry = Find(clipName);
    if (entry == nullptr) return nullptr;
    // Clamping before the lookup lets all requests beyond the limit share one rendering: 30 and 24
    // both use the entry for 24.
    semitones = std::clamp(semitones, -24, 24);
    auto& rendered = entry->rendered;
    auto found = rendered.find(semitones);
    if (found == rendered.end()) {
        found = rendered.emplace(semitones, RenderRecipe(*entry->recipe, semitones)).first;
    }
    return &found->second;
}

// Frees every transposition of the clip and invalidates the pointers Samples gave out for it. An
// unknown name is ignored.
void SoundLibrary::Forget(std::string_view clipName) {
    auto found = entries_.find(clipName);
    if (found != entries_.end()) found->second.rendered.clear();
}

// Sums the sample data of all kept renderings, two bytes per sample; recipes and container
// overhead are not counted.
size_t SoundLibrary::RenderedBytes() const {
    size_t bytes = 0;
    for (const auto& [name, entry] : entries_) {
        for (const auto& [semitones, samples] : entry.rendered) bytes += samples.size() * sizeof(int16_t);
    }
    return bytes;
}

// Looks the name up directly instead of through Find, so asking about an unknown clip answers
// false without a warning.
bool SoundLibrary::IsLoop(std::string_view clipName) const {
    auto found = entries_.find(clipName);
    return found != entries_.end() && found->second.recipe->loop;
}

std::vector<std::string> SoundLibrary::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

}  // namespace engine
