/*
 * Loads sound recipes, some from the game's content and some written inline, and checks the PCM
 * that SoundLibrary makes of them. A recipe is registered by Load or AddRecipe; its samples are
 * rendered on the first Samples call for a clip and transposition, then kept until Forget. The
 * tests read those samples as interleaved stereo, left at even indices and right at odd ones.
 * LogCapture stands in for the log sink, so a test can count warnings, and it has to be created
 * before the call whose warnings matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

const std::string kSoundsDir = std::string(STICKGUARD_SOURCE_DIR) + "/content/sounds";

// Keeps every warning logged while it lives.
class LogCapture {
  public:
    // The sink holds a pointer to this object, so a capture has to stay where it was built until
    // its destructor puts the former sink back.
    LogCapture() {
        previous_ = SetLogSink([this](LogLevel level, std::string_view text) {
            if (level != LogLevel::Info) lines.emplace_back(text);
        });
    }
    // Captures may nest if they end in reverse order: each one hands back the sink it found, so
    // the inner one restores the outer one's.
    ~LogCapture() { SetLogSink(previous_); }
    std::vector<std::string> lines;

  private:
    LogSink previous_;
};

// The loudest sample of either channel, 0 for an empty buffer. Widening to int first lets -32768
// count as 32768, which an int16_t cannot hold.
int Peak(const Pcm& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Dividing by the channels first turns samples into frames: 88200 samples are 44100 frames, one
// second at 44100 Hz. The cast keeps the fraction that integer division would drop.
double Seconds(const Pcm& samples) {
    return static_cast<double>(samples.size()) / SoundLibrary::kChannels / SoundLibrary::kSampleRate;
}

TEST(AudioSoundLibrary, EveryContentRecipeLoadsAndRendersAtAboutMinus3Dbfs) {
    LogCapture log;
    SoundLibrary library;
    ASSERT_TRUE(library.Load(kSoundsDir));
    // The streamed front() is evaluated only if the expectation fails, when there is at least one
    // line, so an empty list is never read.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    const std::vector<std::string> names = library.ClipNames();
    for (const char* expected : {"shieldHit", "stickmenHit", "groundLand", "levelRaise", "teleport", "click",
                                 "music_main", "music_fight"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Pcm* samples = library.Samples(name);
        ASSERT_NE(samples, nullptr);
        ASSERT_FALSE(samples->empty());
        EXPECT_EQ(samples->size() % 2, 0u);
        // The tolerance below allows peaks from about 21900 to 24570, around the 23197 of -3 dBFS.
        // A silent clip gives minus infinity and fails.
        const double peakDb = 20.0 * std::log10(Peak(*samples) / 32767.0);
        EXPECT_NEAR(peakDb, -3.0, 0.5);
        if (library.IsLoop(name)) {
            EXPECT_GE(Seconds(*samples), 10.0);
            EXPECT_LE(Seconds(*samples), 32.0);
        } else {
            // Effects are short, and end in silence rather than being cut.
            EXPECT_LE(Seconds(*samples), 1.5);
            // Forty samples are 20 stereo frames, under half a millisecond. The min keeps the
            // iterator inside a clip shorter than that.
            const auto tail = samples->end() - std::min<long>(40, static_cast<long>(samples->size()));
            EXPECT_LE(Peak({tail, samples->end()}), 60);
        }
    }
    EXPECT_TRUE(library.IsLoop("music_main"));
    EXPECT_TRUE(library.IsLoop("music_fight"));
    EXPECT_FALSE(library.IsLoop("shieldHit"));
}

TEST(AudioSoundLibrary, MusicLoopsMeetTheirStartWithoutAClick) {
    SoundLibrary library;
    ASSERT_TRUE(library.Load(kSoundsDir));
    for (const char* name : {"music_main", "music_fight"}) {
        SCOPED_TRACE(name);
        const Pcm& s = *library.Samples(name);
        const size_t frames = s.size() / 2;
        for (int channel : {0, 1}) {
            // The step from the last frame to the first must look like any other step of the music:
            // within the largest 1 % of the steps inside it.
            std::vector<int> steps;
            steps.reserve(frames);
            // Starting at frame 1 leaves the step across the seam out of the list, so the seam
            // cannot raise the limit it is held to.
            for (size_t f = 1; f < frames; ++f)
                steps.push_back(std::abs(s[f * 2 + channel] - s[(f - 1) * 2 + channel]));
            // Only the element at the 99 % rank needs its sorted place, so a full sort is spared.
            // Ten seconds give 440999 steps and index 436589, with 4409 steps ranked above it; one
            // stray jump inside the music therefore cannot loosen the limit.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const int typical = steps[steps.size() * 99 / 100];
            const int seam = std::abs(s[channel] - s[(frames - 1) * 2 + channel]);
            EXPECT_LE(seam, typical) << "channel " << channel;
        }
        // The start is not silent: whatever rang at the end carries on into it.
        EXPECT_GT(Peak({s.begin(), s.begin() + 200}), 0);
    }
}

TEST(AudioSoundLibrary, RendersOnceAndKeepsTheSamples) {
    SoundLibrary library;
    ASSERT_TRUE(library.Load(kSoundsDir));
    const Pcm* first = library.Samples("click");
    ASSERT_NE(first, nullptr);
    // A copy, because the pointer compared below may be the same one, and comparing a buffer with
    // itself would not show that its contents had changed.
    const Pcm copy = *first;
    // Rendering another clip in between shows that adding to the library neither moves nor alters
    // samples already handed out.
    library.Samples("shieldHit");
    EXPECT_EQ(library.Samples("click"), first);
    EXPECT_EQ(*library.Samples("click"), copy);
    // Two libraries render the same recipe identically, noise included.
    SoundLibrary other;
    ASSERT_TRUE(other.Load(kSoundsDir));
    EXPECT_EQ(*other.Samples("click"), copy);
}

TEST(AudioSoundLibrary, AForgottenClipLetsGoOfItsSamplesAndIsMadeAgainTheSameOnRequest) {
    SoundLibrary library;
    ASSERT_TRUE(library.Load(kSoundsDir));
    EXPECT_EQ(library.RenderedBytes(), 0u) << "nothing is made before it is asked for";
    // These are copies since Forget drops the library's own samples, and the later comparisons
    // need the old values.
    const Pcm loop = *library.Samples("music_fight");
    const Pcm click = *library.Samples("click");
    const Pcm raised = *library.Samples("click", 5);
    const size_t clickBytes = (click.size() + raised.size()) * sizeof(int16_t);
    EXPECT_EQ(library.RenderedBytes(), loop.size() * sizeof(int16_t) + clickBytes);

    library.Forget("music_fight");
    EXPECT_EQ(library.RenderedBytes(), clickBytes) << "the loop's megabytes go, the other clips stay";
    EXPECT_TRUE(library.IsLoop("music_fight")) << "the recipe stays";
    library.Forget("click");
    EXPECT_EQ(library.RenderedBytes(), 0u) << "every transposition of a clip goes with it";
    // Forgetting an unknown name is allowed; the totals checked further down are unaffected by it.
    library.Forget("noSuchClip");

    // Made again on the next request, sample for sample what was there: a loop switched back to
    // sounds as it did.
    EXPECT_EQ(*library.Samples("music_fight"), loop);
    EXPECT_EQ(*library.Samples("click", 5), raised);
    // The untransposed click is not in the sum: asking for it at +5 brings back that rendering
    // alone.
    EXPECT_EQ(library.RenderedBytes(), (loop.size() + raised.size()) * sizeof(int16_t));
}

TEST(AudioSoundLibrary, AClipWithoutRecipeIsNoneAndWarnsOnce) {
    SoundLibrary library;
    ASSERT_TRUE(library.Load(kSoundsDir));
    LogCapture log;
    EXPECT_EQ(library.Samples("noSuchClip"), nullptr);
    EXPECT_EQ(library.Samples("noSuchClip"), nullptr);
    // The warning is once per name, not per transposition, and IsLoop adds none. A different
    // missing name still gets its own line, hence two at the end.
    EXPECT_EQ(library.Samples("noSuchClip", 3), nullptr);
    EXPECT_FALSE(library.IsLoop("noSuchClip"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("noSuchClip"), std::string::npos);
    EXPECT_EQ(library.Samples("otherMissing"), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(AudioSoundLibrary, TransposesByWholeSemitones) {
    SoundLibrary library;
    ASSERT_TRUE(library.AddRecipe("beep", R"({"notes": [{"tone": {"wave": "sine", "attack": 0.002,
        "sustain": 1, "release": 0.01}, "hold": 0.5, "freq": 440}]})"));
    // Sign changes of the left channel over the first 22050 frames, half a second. A tone crosses
    // zero twice a cycle, so 440 Hz gives 220 cycles and 440 changes: the count reads directly as
    // hertz. The 0.5 s hold of the recipe keeps the tone sounding for that whole span.
    const auto crossings = [](const Pcm& s) {
        int count = 0;
        for (size_t f = 1; f < 22050; ++f) count += (s[(f - 1) * 2] < 0) != (s[f * 2] < 0);
        return count;
    };
    const Pcm* plain = library.Samples("beep");
    const Pcm* octave = library.Samples("beep", 12);
    const Pcm* fifthDown = library.Samples("beep", -7);
    ASSERT_TRUE(plain && octave && fifthDown);
    EXPECT_EQ(plain->size(), octave->size());  // the timing stays, only the pitch moves
    EXPECT_NEAR(crossings(*plain), 440, 4);
    EXPECT_NEAR(crossings(*octave), 880, 4);
    // Seven semitones down is 440 x 2^(-7/12), about 293.7 Hz.
    EXPECT_NEAR(crossings(*fifthDown), 440 * std::exp2(-7.0 / 12.0), 4);
    EXPECT_EQ(library.Samples("beep", 12), octave);
    // A transposition of 0 shares the plain clip's entry instead of being rendered a second time.
    EXPECT_EQ(library.Samples("beep", 0), plain);
}

TEST(AudioSoundLibrary, RejectsBadRecipesNamingTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each case pairs a recipe with text its single warning must contain, usually the path of the
    // offending field. Ranges are checked after transposing: G9 is MIDI note 127, the highest, so
    // 12 semitones more make 139 and are refused.
    const Case cases[] = {
        {R"({"notes": [{"tone": {"wave": "sinus"}, "freq": 440}]})", "notes[0].tone.wave"},
        {R"({"notes": [{"tone": {"wave": "sine", "atack": 0.1}, "freq": 440}]})", "notes[0].tone.atack"},
        {R"({"notes": [{"tone": "missing", "freq": 440}]})", "no tone named 'missing'"},
        {R"({"notes": [{"tone": {}, "note": "H4"}]})", "notes[0].note"},
        {R"({"notes": [{"tone": {}}]})", "exactly one of freq and note"},
        {R"({"notes": [{"tone": {}, "freq": 440, "note": "A4"}]})", "exactly one of freq and note"},
        {R"({"loop": true, "tracks": [{"tone": {}, "pattern": "C4"}]})", "beats"},
        {R"({"loop": true, "beats": 4000, "tracks": [{"tone": {}, "pattern": "C4"}]})", "beats"},
        {R"({"tempo": 0, "tracks": [{"tone": {}, "pattern": "C4"}]})", "tempo"},
        {R"({"tracks": [{"tone": {}, "pattern": "C4 Q4"}]})", "tracks[0].pattern"},
        {R"({"tracks": [{"tone": {}, "pattern": "C4", "transpose": 0.5}]})", "tracks[0].transpose"},
        {R"({"tracks": [{"tone": {}, "pattern": "G9", "transpose": 12}]})", "out of range"},
        {R"({"tracks": [{"tone": {}}]})", "tracks[0].pattern"},
        {R"({"echo": {"delay": 0.2}, "notes": [{"tone": {}, "freq": 440, "volume": 1}]})", "notes[0].volume"},
        {R"({"about": "nothing to play"})", "neither notes nor tracks"},
        {R"({"notes": [{"tone": {}, "freq": 440}], "peakDb": 3})", "peakDb"},
        {R"({"notes": [{"tone": {}, "freq": 440}], "echo": {"delay": 0.2, "feedback": 1.5}})",
         "echo.feedback"},
        {R"([1, 2, 3])", "expected an object"},
        {R"({"notes": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        SoundLibrary library;
        // The third argument is the source name that warnings quote; the clip itself would be
        // called "bad".
        EXPECT_FALSE(library.AddRecipe("bad", c.json, "bad.json"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("bad.json"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.mentions), std::string::npos) << log.lines[0];
        EXPECT_TRUE(library.ClipNames().empty());
    }
}

TEST(AudioSoundLibrary, LoadKeepsTheGoodRecipesOfAFolderWithABadOne) {
    const testsupport::TempDir folder("stickguard-sounds");
    const std::filesystem::path& dir = folder.path;
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before Load reads them.
    std::ofstream(dir / "good.json")
        << R"({"notes": [{"tone": {"wave": "square"}, "hold": 0.05, "note": "A4"}]})";
    std::ofstream(dir / "broken.json") << R"({"notes": [{"tone": {"wave": "bell"}, "freq": 440}]})";
    std::ofstream(dir / "readme.txt") << "not a recipe";
    LogCapture log;
    SoundLibrary library;
    // Load reports false if any recipe fails, yet keeps the rest. The text file is passed over
    // silently, or there would be a second warning.
    EXPECT_FALSE(library.Load(dir.string()));
    EXPECT_EQ(library.ClipNames(), std::vector<std::string>{"good"});
    ASSERT_NE(library.Samples("good"), nullptr);
    EXPECT_GT(Peak(*library.Samples("good")), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("broken.json"), std::string::npos);
    std::filesystem::remove_all(dir);

    // While this inner capture lives it takes the warnings instead of the outer one, so its count
    // starts from zero for the missing folder.
    LogCapture missing;
    EXPECT_FALSE(library.Load((dir / "gone").string()));
    EXPECT_EQ(missing.lines.size(), 1u);
    EXPECT_EQ(library.ClipNames(), std::vector<std::string>{"good"});  // a failed load loses nothing
}

}  // namespace
}  // namespace engine
