// The stickguard executable: parses the options and runs the game in a window, or headless for
// automation. Everything else lives in the libraries.
#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Termination.h"
#include "game/automation/CommandLine.h"
#include "game/automation/Driver.h"
#include "game/automation/ScriptInput.h"
#include "game/scene/GameSession.h"
#include "game/state/SaveStore.h"

#ifdef STICKGUARD_HAVE_SDL
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/FrameBuilder.h"
#endif

namespace {

// glibc raises its threshold for serving a large block from its own heap each time such a block is
// freed, so the pictures, texts and sounds the game makes and drops end up in heap pages that are
// rarely handed back: the process's memory then wanders with the order of frees (by tens of
// megabytes over a long series). A fixed threshold keeps every block of 128 KiB and more in pages
// of its own, returned the moment the block is freed, and a low trim threshold hands back the top of
// the heap.
void KeepLargeBlocksReturnable() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
}

// Starts the game from the options; none (after a message) when it cannot start.
// A windowed game opens its links with the system; a headless one only lists them (`links`).
std::unique_ptr<stickguard::GameSession> StartSession(const stickguard::CommandLine& options,
                                                      bool openLinks) {
    stickguard::SessionOptions session{
        options.dataDir, options.contentDir, options.clockUtc, options.seed, false,
        options.offline, openLinks,          options.cloudDir, options.noAds};
    auto game = std::make_unique<stickguard::GameSession>(session);
    std::string error;
    if (!game->Start(error)) {
        std::cerr << "stickguard: " << error << '\n';
        return nullptr;
    }
    return game;
}

int RunHeadless(const stickguard::CommandLine& options) {
    auto started = StartSession(options, false);
    if (!started) return 2;
    stickguard::GameSession& game = *started;
    int failures = 0;
    if (options.scriptFile.empty()) {
        stickguard::ScriptInput script(STDIN_FILENO);
        failures = stickguard::RunScript(game, script, std::cout);
    } else {
        const int fd = open(options.scriptFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::cerr << "stickguard: cannot read the script " << options.scriptFile << '\n';
            return 2;
        }
        stickguard::ScriptInput script(fd);
        failures = stickguard::RunScript(game, script, std::cout);
        close(fd);
    }
    if (engine::TerminationRequested()) {
        // Ended from outside before the script did: save as a quitting game does.
        game.Quit();
        std::cerr << "stickguard: ended by signal " << engine::TerminationSignal() << '\n';
        return 128 + engine::TerminationSignal();
    }
    if (!game.quitSent()) {
        // The end of the commands without `quit` is a look at the game, not a played run: nothing
        // is written over the saved game.
        std::cerr << "stickguard: the script ended without quit; nothing was saved\n";
    }
    if (!options.screenshotFile.empty()) {
#ifdef STICKGUARD_HAVE_SDL
        engine::DrawList frame;
        engine::BuildDrawList(game.scene(), frame);
        if (!engine::RenderScreenshot(frame, options.screenshotFile, game.contentDir())) {
            std::cerr << "stickguard: the screenshot could not be written to " << options.screenshotFile
                      << '\n';
            ++failures;
        }
#else
        std::cerr << "stickguard: this build has no renderer for --screenshot\n";
        ++failures;
#endif
    }
    // Saving that failed outweighs a failed command: the run's progress did not reach the disk.
    const stickguard::SaveStore& saves = game.saveStore();
    if (saves.saveFailed()) {
        std::cerr << "stickguard: saving failed: " << saves.firstSaveError() << '\n';
        return 3;
    }
    if (!saves.savingEnabled()) {
        std::cerr
            << "stickguard: saving failed: the saved game could not be read, so nothing was saved over it\n";
        return 3;
    }
    if (!game.persistentStore()) {
        std::cerr << "stickguard: saving failed: the preference store could not be used, nothing was saved\n";
        return 3;
    }
    return failures == 0 ? 0 : 1;
}

#ifdef STICKGUARD_HAVE_SDL
// Where rasterised sprites are kept between runs: beside the progress when --data-dir names a folder
// (so a test's run leaves nothing elsewhere), else in the player's cache folder. The XDG rule holds:
// a relative path in XDG_CACHE_HOME is ignored.
std::string RasterCacheDir(const stickguard::CommandLine& options) {
    if (!options.dataDir.empty())
        return (std::filesystem::path(options.dataDir) / "cache" / "rasters").string();
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/stickguard/rasters";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache/stickguard/rasters";
    }
    return {};
}
#endif

int RunWindowed(const stickguard::CommandLine& options, const std::string& executable) {
#ifdef STICKGUARD_HAVE_SDL
    auto started = StartSession(options, true);
    if (!started) return 2;
    stickguard::GameSession& game = *started;
    if (engine::TerminationRequested()) {
        // Asked to end while starting: no window is needed to save and go.
        game.Quit();
        return 0;
    }
    std::string error;
    engine::SdlBackendOptions windowOptions;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.contentDir = game.contentDir();
    windowOptions.rasterCacheDir = RasterCacheDir(options);
    if (options.renderer == "gpu") {
        windowOptions.renderer = engine::RendererChoice::Gpu;
    } else if (options.renderer == "software") {
        windowOptions.renderer = engine::RendererChoice::Software;
    } else if (!executable.empty()) {
        // The GL driver is asked in a child process (this program with --probe-gl), so that it
        // loads into the game only when the game uses it.
        windowOptions.glProbeCommand = {executable, "--probe-gl"};
    }
    auto backend = engine::SdlBackend::Create(windowOptions, error);
    if (!backend) {
        std::cerr << "stickguard: " << error << '\n';
        return 2;
    }
    game.UseAudioOutput(backend->audio());
    game.UseClipboard(backend->clipboard());
    // A signal that came while the window opened was recorded before the window's own handler
    // took over; the game then ends at once.
    if (!engine::TerminationRequested()) engine::RunLoop(game.scene(), *backend);
    // Closing the window, SIGTERM, SIGINT and two back-key presses all end here: the game saves.
    game.Quit();
    // The mixer ends with the backend; the scene's last sounds go to the silent output.
    game.UseAudioOutput(nullptr);
    game.UseClipboard(nullptr);
    return 0;
#else
    (void)options;
    (void)executable;
    std::cerr << "stickguard: this build has no window; run with --headless\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // First of all, so that a signal during start-up ends the game cleanly instead of killing it.
    engine::InstallTerminationHandling();
    KeepLargeBlocksReturnable();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    stickguard::CommandLine options;
    std::string error;
    if (!stickguard::ParseCommandLine(arguments, options, error)) {
        std::cerr << "stickguard: " << error << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << stickguard::UsageText();
        return 0;
    }
    if (options.probeGl) {
#ifdef STICKGUARD_HAVE_SDL
        const std::string renderer = engine::ProbeGlRenderer();
        if (renderer.empty()) return 1;
        std::cout << renderer << '\n';
        return 0;
#else
        return 1;
#endif
    }
    // The running program itself, for the GL probe; /proc/self/exe names it even when it was started
    // through a relative path or a symbolic link.
    std::error_code failure;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", failure).string();
    return options.headless ? RunHeadless(options)
                            : RunWindowed(options, failure ? std::string() : executable);
}
