/*
 * Turns the program's arguments into a CommandLine and supplies the help text. The parser walks
 * the arguments once from left to right, stores each option as it meets it, and checks
 * combinations only after the walk, so the order of options does not matter to those checks. The
 * first problem ends parsing with a message in `error`. The help text is separate from the parser,
 * so a new option has to be added to both.
 */
#include "game/automation/CommandLine.h"

#include "engine/core/CharConv.h"

#include <charconv>
#include <cmath>

namespace stickguard {

// Leaves out two spellings the parser accepts: -h, and --probe-gl, which the game passes to its
// own child process.
std::string UsageText() {
    return "Usage: stickguard [options]\n"
           "\n"
           "Plays Stickguard in a window. Raise the shield with Space, a click or a touch on the shield\n"
           "button; start a series with Enter; Escape twice within 5 seconds quits; F11 toggles fullscreen.\n"
           "\n"
           "Options:\n"
           "  --windowed             open in a window (the default)\n"
           "  --fullscreen           open fullscreen\n"
           "  --data-dir DIR         keep progress in DIR instead of $XDG_DATA_HOME/stickguard\n"
           "                         (else ~/.local/share/stickguard)\n"
           "  --cloud-dir DIR        keep the cloud saved game in DIR (a folder a synchronisation tool can\n"
           "                         carry between machines) instead of the data directory's cloud folder\n"
           "  --headless             run without a window, reading automation commands\n"
           "  --script FILE          with --headless: read the commands from FILE (default: standard input)\n"
           "  --clock UTC_SECONDS    with --headless: a wall clock that starts here and moves with the "
           "ticks\n"
           "  --seed N               seed of the random draws\n"
           "  --screenshot FILE      with --headless: write the frame after the script to a PNG file\n"
           "  --content-dir DIR      read the game's content from DIR\n"
           "  --renderer NAME        auto (the default), gpu or software: auto draws through the GPU when\n"
           "                         the OpenGL driver is a real one, in software otherwise\n"
           "  --offline              play without the game service (no sign-in, no medals)\n"
           "  --no-ads               play without advertisements: no video or interstitial is ever ready\n"
           "  --help                 print this text\n"
           "\n"
           "The automation commands are described in docs/automation.md.\n";
}

// On a false return `out` may already hold the options read before the bad one, so the caller
// should not use it. A repeated option with a value overwrites the earlier one, and --help does
// not stop the walk: a bad option after it still fails.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. A missing or empty value fails and leaves `target` alone; an
        // empty string in the result can thus keep meaning "not given".
        auto value = [&](std::string& target) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = option + " needs a value";
                return false;
            }
            target = arguments[++i];
            return true;
        };
        // Holds the raw text of a numeric option, so that the error message can quote what was
        // typed.
        std::string text;
        if (option == "--help" || option == "-h") {
            out.help = true;
        } else if (option == "--headless") {
            out.headless = true;
        } else if (option == "--windowed") {
            out.windowed = true;
        } else if (option == "--fullscreen") {
            out.fullscreen = true;
        } else if (option == "--offline") {
            out.offline = true;
        } else if (option == "--no-ads") {
            out.noAds = true;
        } else if (option == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (option == "--cloud-dir") {
            if (!value(out.cloudDir)) return false;
        } else if (option == "--script") {
            if (!value(out.scriptFile)) return false;
        } else if (option == "--screenshot") {
            if (!value(out.screenshotFile)) return false;
        } else if (option == "--content-dir") {
            if (!value(out.contentDir)) return false;
        } else if (option == "--renderer") {
            if (!value(out.renderer)) return false;
            // Checked here so that later code meets only these three names; without the option the
            // default "auto" stands.
            if (out.renderer != "auto" && out.renderer != "gpu" && out.renderer != "software") {
                error = "--renderer needs auto, gpu or software, not '" + out.renderer + "'";
                return false;
            }
        } else if (option == "--probe-gl") {
            // Used by the game itself: the window runs it as a child to learn what the GL driver is.
            out.probeGl = true;
        } else if (option == "--clock") {
            if (!value(text)) return false;
            double seconds = 0.0;
            const auto result = engine::charconv::from_chars(text.data(), text.data() + text.size(), seconds);
            // The end pointer must reach the end of the text, or "12x" would pass as 12. The
            // isfinite test refuses an infinity or NaN even where the conversion accepts it.
            if (result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
                !std::isfinite(seconds)) {
                error = "--clock needs a number of seconds since 1970-01-01 UTC, not '" + text + "'";
                return false;
            }
            out.clockUtc = seconds;
        } else if (option == "--seed") {
            if (!value(text)) return false;
            uint64_t seed = 0;
            // Parsing into an unsigned type refuses a minus sign, and a number too large for 64
            // bits comes back as an error instead of wrapping round.
            const auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
                error = "--seed needs a whole number, not '" + text + "'";
                return false;
            }
            out.seed = seed;
        } else {
            error = "unknown option '" + option + "' (see --help)";
            return false;
        }
    }
    if (out.windowed && out.fullscreen) {
        error = "--windowed and --fullscreen exclude each other";
        return false;
    }
    // clockUtc is an optional and is tested for presence, not for its number, so "--clock 0"
    // without --headless is refused too.
    if (!out.headless && (!out.scriptFile.empty() || !out.screenshotFile.empty() || out.clockUtc)) {
        error = "--script, --clock and --screenshot need --headless";
        return false;
    }
    return true;
}

}  // namespace stickguard
