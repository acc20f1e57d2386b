// The stickguard executable: parses the options and runs the game in a window, or headless for
// automation. Everything else lives in the libraries.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/automation/CommandLine.h"
#include "game/automation/Driver.h"
#include "game/scene/GameSession.h"

#ifdef STICKGUARD_HAVE_SDL
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/FrameBuilder.h"
#endif

namespace {

// Starts the game from the options; none (after a message) when it cannot start.
std::unique_ptr<stickguard::GameSession> StartSession(const stickguard::CommandLine& options) {
    stickguard::SessionOptions session{options.dataDir, options.contentDir, options.clockUtc, options.seed,
                                       false};
    auto game = std::make_unique<stickguard::GameSession>(session);
    std::string error;
    if (!game->Start(error)) {
        std::cerr << "stickguard: " << error << '\n';
        return nullptr;
    }
    return game;
}

int RunHeadless(const stickguard::CommandLine& options) {
    auto started = StartSession(options);
    if (!started) return 2;
    stickguard::GameSession& game = *started;
    int failures = 0;
    if (options.scriptFile.empty()) {
        failures = stickguard::RunScript(game, std::cin, std::cout);
    } else {
        std::ifstream script(options.scriptFile);
        if (!script) {
            std::cerr << "stickguard: cannot read the script " << options.scriptFile << '\n';
            return 2;
        }
        failures = stickguard::RunScript(game, script, std::cout);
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
    return failures == 0 ? 0 : 1;
}

int RunWindowed(const stickguard::CommandLine& options, const std::string& executable) {
#ifdef STICKGUARD_HAVE_SDL
    auto started = StartSession(options);
    if (!started) return 2;
    stickguard::GameSession& game = *started;
    std::string error;
    engine::SdlBackendOptions windowOptions;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.contentDir = game.contentDir();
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
    engine::RunLoop(game.scene(), *backend);
    // Closing the window, SIGTERM, SIGINT and two back-key presses all end here: the game saves.
    game.Quit();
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
