#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "engine/backend/sdl/PngFile.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/WebCanvas.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RedrawRegions.h"
#include "engine/render/Viewport.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Set from the signal handler, read by QuitRequested: the only thing a handler may safely do.
volatile std::sig_atomic_t gTerminationSignal = 0;

extern "C" void OnTerminationSignal(int signal) {
    gTerminationSignal = signal;
}

bool quietWayland = false;

extern "C" void WaylandMessage(const char* format, va_list arguments) {
    if (!quietWayland) std::vfprintf(stderr, format, arguments);
}

// Without a Wayland compositor, libwayland prints "error: XDG_RUNTIME_DIR is invalid or not set in
// the environment." to the standard error while SDL tries its Wayland driver, before the game could
// say in one line of its own that there is no display. While one of these lives, the library's
// messages are dropped; after it they are printed as the library prints them. The library is reached
// through the dynamic loader, as SDL reaches it, so a system without it needs nothing.
class QuietWayland {
  public:
    QuietWayland() {
#ifdef __EMSCRIPTEN__
        return;  // the browser has no Wayland and no dynamic loader
#endif
        library_ = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
        using Handler = void (*)(const char*, va_list);
        using SetHandler = void (*)(Handler);
        auto setHandler = library_ != nullptr
                              ? reinterpret_cast<SetHandler>(dlsym(library_, "wl_log_set_handler_client"))
                              : nullptr;
        if (setHandler != nullptr) setHandler(&WaylandMessage);
        quietWayland = true;
    }
    // The library stays loaded: the handler it holds lives in this program, and SDL keeps it open.
    ~QuietWayland() {
        quietWayland = false;
    }
    QuietWayland(const QuietWayland&) = delete;
    QuietWayland& operator=(const QuietWayland&) = delete;

  private:
    void* library_ = nullptr;
};

void SetCommonHints() {
    // The backend handles SIGINT, SIGTERM and SIGHUP itself (see Create); SDL's own handlers would only
    // post a quit event, and a second SDL user in the process would install them twice.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touch arrives as touch only, and the mouse as the mouse only, so nothing is counted twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

SDL_Rect ToSdl(const PixelRect& rect) {
    return {rect.x, rect.y, rect.w, rect.h};
}
PixelRect FromSdl(const SDL_Rect& rect) {
    return {rect.x, rect.y, rect.w, rect.h};
}

extern "C" char** environ;

// The GL probe as a child process whose standard output comes back through a pipe.
struct ProbeChild {
    pid_t pid = -1;
    int output = -1;
    std::string answer;
    uint64_t startedMs = 0;

    bool Start(const std::vector<std::string>& command) {
        if (command.empty()) return false;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed != 0) {
            close(fds[0]);
            pid = -1;
            return false;
        }
        output = fds[0];
        fcntl(output, F_SETFL, O_NONBLOCK);
        startedMs = SDL_GetTicks64();
        return true;
    }

    // True once the child has answered (or failed, or taken too long); `answer` then holds its
    // first line, empty when it gave none.
    bool Poll() {
        if (output < 0) return true;
        char buffer[256];
        for (;;) {
            const ssize_t got = read(output, buffer, sizeof buffer);
            if (got > 0) {
                answer.append(buffer, static_cast<size_t>(got));
                continue;
            }
            if (got == 0) break;  // the child closed its end: done
            if (errno == EINTR) continue;
            if (errno == EAGAIN && SDL_GetTicks64() - startedMs < kProbeTimeoutMs) return false;
            break;
        }
        Stop();
        if (const size_t end = answer.find('\n'); end != std::string::npos) answer.resize(end);
        return true;
    }

    void Stop() {
        if (output >= 0) close(output);
        output = -1;
        if (pid > 0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        pid = -1;
    }

    static constexpr uint64_t kProbeTimeoutMs = 5000;
};

}  // namespace

std::string ProbeGlRenderer() {
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    std::string name;
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window != nullptr) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            // glGetString through SDL, so that nothing here links against GL itself.
            using GetString = const unsigned char* (*)(unsigned int);
            constexpr unsigned int kGlRenderer = 0x1F01;
            if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
                if (const unsigned char* text = getString(kGlRenderer))
                    name = reinterpret_cast<const char*>(text);
            }
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return name;
}

bool IsSoftwareRasteriser(const std::string& glRenderer) {
    if (glRenderer.empty()) return true;
    std::string lower = glRenderer;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"}) {
        if (lower.find(name) != std::string::npos) return true;
    }
    return false;
}

struct SdlBackend::Impl {
    SdlBackendOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::RasterCache> rasterCache;
    std::unique_ptr<sdl::Painter> painter;
    std::unique_ptr<sdl::SdlAudioOutput> audio;
    bool audioTried = false;  // the mixer was opened (or could not be), at start or by OpenAudio
    bool videoStarted = false;

    // The software path draws into the window's own surface, which keeps its pixels between
    // frames; it is made again when the window changes size.
    bool software = false;
    SDL_Surface* surface = nullptr;
    bool surfaceStale = false;
    std::string rendererReason;
    ProbeChild probe;
    bool probing = false;

    bool closeRequested = false;
    bool minimised = false;
    bool pauseSent = false;
    bool dirty = true;
    bool presentedOnce = false;
    bool textInput = false;
    uint64_t lastDigest = 0;
    uint64_t presented = 0;
    uint64_t skipped = 0;
    uint64_t partial = 0;
    double lastRedrawShare = 0.0;
    DrawList lastFrame;

    // On the GPU path the picture on screen is kept in a texture, so that a frame where little
    // changed redraws only its changed regions and then copies the texture out.
    SDL_Texture* target = nullptr;
    int targetWidth = 0;
    int targetHeight = 0;
    bool targetsUnsupported = false;
    RedrawRegions regions;
    // Items the last frame drew with a stand-in look (Painter::provisionalItems): redrawn whole in
    // the next frame, which is therefore not skipped even when nothing else changed.
    std::vector<PixelRect> redrawNext;
    std::vector<SDL_Rect> damage;
    std::vector<SDL_Rect> itemBounds;  // of the frame being presented, in item order
    // The last presented frame's items by digest, with their pixel bounds, and the viewport they
    // were placed in. An item with a digest of the last frame lies where it lay (a world item's
    // digest is taken relative to the camera, as the painter places it), so its bounds are taken
    // over instead of being worked out again.
    struct PlacedItem {
        uint64_t digest = 0;
        SDL_Rect bounds{};
        bool operator<(const PlacedItem& other) const { return digest < other.digest; }
    };
    std::vector<PlacedItem> placed;
    std::vector<PlacedItem> lastPlaced;
    SDL_Rect lastViewport{};
    std::map<SDL_FingerID, uint8_t> fingers;

    struct sigaction previousTerm {};
    struct sigaction previousInt {};
    struct sigaction previousHup {};
    bool signalsInstalled = false;

    ~Impl() {
        if (presented + skipped > 0) {
            LogInfo("frames: " + std::to_string(presented) + " drawn (" + std::to_string(partial) +
                    " in part), " + std::to_string(skipped) + " unchanged and skipped");
        }
        probe.Stop();
        audio.reset();
        CloseRenderer();
        if (window != nullptr) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (signalsInstalled) {
            sigaction(SIGTERM, &previousTerm, nullptr);
            sigaction(SIGINT, &previousInt, nullptr);
            sigaction(SIGHUP, &previousHup, nullptr);
        }
    }

    void CloseRenderer() {
        painter.reset();
        if (target != nullptr) SDL_DestroyTexture(target);
        target = nullptr;
        targetsUnsupported = false;
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        surface = nullptr;
        regions.Reset();
        dirty = true;
    }

    // Opens the renderer of the path asked for; the GPU path falls back to the software one. False
    // (with `error`) when neither opens.
    bool OpenRenderer(bool wantSoftware, std::string& error) {
        CloseRenderer();
        if (!wantSoftware) {
            // No vsync: the run loop paces the ticks itself, and a frame that did not change is not drawn.
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            if (renderer == nullptr) {
                LogWarning(std::string("no accelerated renderer (") + SDL_GetError() +
                           "), drawing in software");
            }
        }
        software = renderer == nullptr;
        if (software && !OpenSurfaceRenderer(error)) return false;
        painter = std::make_unique<sdl::Painter>(renderer, options.contentDir + "/sprites", rasterCache.get(),
                                                 surface);
        return true;
    }

    bool OpenSurfaceRenderer(std::string& error) {
        // The window's surface straight in shared memory, not through an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        surface = SDL_GetWindowSurface(window);
        renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer == nullptr) {
            error = std::string("no renderer for the window: ") + SDL_GetError();
            return false;
        }
        surfaceStale = false;
        return true;
    }

    // After a resize the window's surface is a new one; the software renderer and its textures go
    // with the old one.
    bool RefreshSurface() {
        if (!software || !surfaceStale) return true;
        std::string error;
        CloseRenderer();
        if (!OpenSurfaceRenderer(error)) {
            LogError(error);
            return false;
        }
        painter = std::make_unique<sdl::Painter>(renderer, options.contentDir + "/sprites", rasterCache.get(),
                                                 surface);
        return true;
    }

    // The answer of the GL probe started at Create: move to the GPU when it names one.
    void PollProbe() {
        if (!probing || !probe.Poll()) return;
        probing = false;
        const std::string gl = probe.answer;
        if (IsSoftwareRasteriser(gl)) {
            rendererReason = gl.empty() ? "software: no OpenGL driver answers"
                                        : "software: the OpenGL driver is " + gl + ", a software rasteriser";
            LogInfo("renderer " + rendererReason);
            return;
        }
        std::string error;
        if (!OpenRenderer(false, error)) {
            LogError(error);
            closeRequested = true;
            return;
        }
        rendererReason = software
                             ? "software: the OpenGL driver is " + gl + " but no accelerated renderer opens"
                             : "gpu: the OpenGL driver is " + gl;
        LogInfo("renderer " + rendererReason);
    }

    // Window points to canvas reference pixels, through the letterboxed 16:9 viewport (the output
    // may have more pixels than the window has points on a high-density display).
    Vec2 ToCanvas(float windowX, float windowY) const {
        int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
        const float px =
            windowX * static_cast<float>(outputWidth) / static_cast<float>(std::max(1, windowWidth));
        const float py =
            windowY * static_cast<float>(outputHeight) / static_cast<float>(std::max(1, windowHeight));
        return Letterbox::Fit(outputWidth, outputHeight).ToCanvas({px, py});
    }

    Vec2 FingerToCanvas(float x, float y) const {
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        return ToCanvas(x * static_cast<float>(windowWidth), y * static_cast<float>(windowHeight));
    }

    uint8_t FingerId(SDL_FingerID finger, bool create) {
        if (auto found = fingers.find(finger); found != fingers.end()) return found->second;
        if (!create) return 0;
        // Small ids 1..255, reused once a finger lifts.
        for (int id = 1; id < 256; ++id) {
            bool taken = false;
            for (const auto& [other, used] : fingers) taken = taken || used == id;
            if (!taken) {
                fingers.emplace(finger, static_cast<uint8_t>(id));
                return static_cast<uint8_t>(id);
            }
        }
        return 0;
    }

    void Background(Scene& scene, bool background) {
        minimised = background;
        if (background && !pauseSent) {
            pauseSent = true;
            // Nothing ticks in the background, so nothing should sound either.
            if (audio) audio->SetPaused(true);
            scene.SendApplicationPause(true);
        } else if (!background && pauseSent) {
            pauseSent = false;
            dirty = true;
            if (audio) audio->SetPaused(false);
            scene.SendApplicationPause(false);
        }
    }

    void Key(Scene& scene, const SDL_KeyboardEvent& key, bool down) {
        engine::Key mapped;
        switch (key.keysym.sym) {
            case SDLK_SPACE:
                mapped = engine::Key::Space;
                break;
            case SDLK_RETURN:
            case SDLK_RETURN2:
            case SDLK_KP_ENTER:
                mapped = engine::Key::Enter;
                break;
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                mapped = engine::Key::Escape;
                break;
            case SDLK_F11:
                mapped = engine::Key::F11;
                break;
            case SDLK_BACKSPACE:
                mapped = engine::Key::Backspace;
                break;
            // Scrolling keys for the interface's scroll views.
            case SDLK_UP:
                mapped = engine::Key::Up;
                break;
            case SDLK_DOWN:
                mapped = engine::Key::Down;
                break;
            case SDLK_LEFT:
                mapped = engine::Key::Left;
                break;
            case SDLK_RIGHT:
                mapped = engine::Key::Right;
                break;
            case SDLK_PAGEUP:
                mapped = engine::Key::PageUp;
                break;
            case SDLK_PAGEDOWN:
                mapped = engine::Key::PageDown;
                break;
            case SDLK_HOME:
                mapped = engine::Key::Home;
                break;
            case SDLK_END:
                mapped = engine::Key::End;
                break;
            // The clipboard: Ctrl+C and Ctrl+V, or Ctrl+Insert and Shift+Insert.
            case SDLK_c:
                if ((key.keysym.mod & KMOD_CTRL) == 0) return;
                mapped = engine::Key::Copy;
                break;
            case SDLK_v:
                if ((key.keysym.mod & KMOD_CTRL) == 0) return;
                mapped = engine::Key::Paste;
                break;
            case SDLK_INSERT:
                if ((key.keysym.mod & KMOD_CTRL) != 0) {
                    mapped = engine::Key::Copy;
                } else if ((key.keysym.mod & KMOD_SHIFT) != 0) {
                    mapped = engine::Key::Paste;
                } else {
                    return;
                }
                break;
            default:
                return;
        }
        Input& input = scene.input();
        if (!down) {
            input.ReleaseKey(mapped);
            return;
        }
        // Held keys repeat only for deleting text; a held Space is one shield, not sixty.
        if (key.repeat != 0 && mapped != engine::Key::Backspace && mapped != engine::Key::Up &&
            mapped != engine::Key::Down && mapped != engine::Key::PageUp && mapped != engine::Key::PageDown)
            return;
        input.PressKey(mapped);
        if (mapped == engine::Key::F11) SetFullscreenFlag(!IsFullscreen());
    }

    // Makes sure the screen texture matches the output; false when the renderer has no render
    // targets, and then every frame is drawn in full straight to the window.
    bool EnsureTarget(bool& fresh) {
        fresh = false;
        if (targetsUnsupported) return false;
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        if (target != nullptr && width == targetWidth && height == targetHeight) return true;
        if (target != nullptr) SDL_DestroyTexture(target);
        target = SDL_RenderTargetSupported(renderer)
                     ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                                         height)
                     : nullptr;
        if (target == nullptr) {
            targetsUnsupported = true;
            return false;
        }
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
        targetWidth = width;
        targetHeight = height;
        fresh = true;
        return true;
    }

    // Picks the renderer at start; see the header. With a probe command the window opens on the
    // software path at once and PollProbe moves it to the GPU later.
    bool ChooseRenderer(std::string& error) {
        bool wantSoftware = false;
        switch (options.renderer) {
            case RendererChoice::Software:
                wantSoftware = true;
                rendererReason = "software: asked for";
                break;
            case RendererChoice::Gpu:
                rendererReason = "gpu: asked for";
                break;
            case RendererChoice::Auto:
                if (probing) {
                    wantSoftware = true;
                    rendererReason = "software: while the OpenGL driver is asked what it is";
                } else {
                    const std::string gl = ProbeGlRenderer();
                    wantSoftware = IsSoftwareRasteriser(gl);
                    rendererReason = gl.empty() ? "software: no OpenGL driver answers"
                                     : wantSoftware
                                         ? "software: the OpenGL driver is " + gl + ", a software rasteriser"
                                         : "gpu: the OpenGL driver is " + gl;
                }
                break;
        }
        if (!OpenRenderer(wantSoftware, error)) return false;
        if (!wantSoftware && software) rendererReason = "software: no accelerated renderer opens";
        LogInfo("renderer " + rendererReason);
        return true;
    }

    bool IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    // Desktop fullscreen is a request to the window manager; a display without one ignores it, and
    // the window would keep its size while SDL believes it covers the screen, so the frame came out
    // cropped. The window is therefore moved and sized to the display itself first (with a window
    // manager the request then takes over), and its windowed place is put back on the way out.
    void SetFullscreenFlag(bool on) {
        if (on == IsFullscreen()) return;
        if (on) {
            SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window, &windowed.w, &windowed.h);
            SDL_Rect display{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) == 0) {
                SDL_SetWindowPosition(window, display.x, display.y);
                SDL_SetWindowSize(window, display.w, display.h);
            }
        }
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            sdl::LogSdlError("switching fullscreen");
        }
        if (!on && windowed.w > 0 && windowed.h > 0) {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
        }
        dirty = true;
    }
    SDL_Rect windowed{};  // the window's place before fullscreen
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->rasterCache = std::make_unique<sdl::RasterCache>(options.rasterCacheDir);
    // The probe runs while the video system and the window start.
    if (options.renderer == RendererChoice::Auto) impl->probing = impl->probe.Start(options.glProbeCommand);
    SetCommonHints();
    const char* noDisplay =
        "no display to open a window on; the game needs one (X11 or Wayland). Without a display, "
        "--headless runs it for scripts and --headless --screenshot FILE.png renders a frame";
    bool videoUp = false;
    {
        QuietWayland quiet;
        videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!videoUp) {
        error = std::string(noDisplay) + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    impl->videoStarted = true;
    // Without a display SDL falls back to its offscreen driver on its own, and the game would run
    // on with no window at all. That driver is only taken when it is asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (asked == nullptr || *asked == '\0') &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = noDisplay;
        return nullptr;
    }

    int width = options.windowWidth;
    int height = options.windowHeight;
    if (width <= 0 || height <= 0) {
        // About three quarters of the display, at the canvas's 16:9.
        SDL_Rect usable{0, 0, 1280, 720};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 720};
        width = std::max(640, usable.w * 3 / 4);
        height = width * 9 / 16;
        if (height > usable.h * 3 / 4 && usable.h > 0) {
            height = std::max(360, usable.h * 3 / 4);
            width = height * 16 / 9;
        }
    }
    // Fullscreen at start goes the same way as F11 (see SetFullscreenFlag), from this window.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
    if (impl->window == nullptr) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 320, 180);
    if (options.fullscreen) impl->SetFullscreenFlag(true);
    if (!impl->ChooseRenderer(error)) return nullptr;
    SDL_StopTextInput();

    if (options.audio) {
        impl->audio = sdl::SdlAudioOutput::Open(options.contentDir + "/sounds");
        impl->audioTried = true;
    }

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the run loop's sleep wakes at once
    gTerminationSignal = 0;
    sigaction(SIGTERM, &action, &impl->previousTerm);
    sigaction(SIGINT, &action, &impl->previousInt);
    sigaction(SIGHUP, &action, &impl->previousHup);
    impl->signalsInstalled = true;
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

void SdlBackend::PumpEvents(Scene& scene) {
    Impl& s = *impl_;
    if (s.audio) s.audio->Poll();
    s.PollProbe();
    Input& input = scene.input();
    // Text input only while a field has the focus, so that no input method pops up during play.
    const UiSystem* ui = scene.GetSystem<UiSystem>();
    const bool wantText = ui != nullptr && ui->focusedField() != nullptr;
    if (wantText != s.textInput) {
        s.textInput = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                s.closeRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                s.Background(scene, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                s.Background(scene, false);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        s.closeRequested = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        s.Background(scene, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        s.Background(scene, false);
                        break;
                    case SDL_WINDOWEVENT_ENTER:
                        input.SetPointerInside(true);
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        input.SetPointerInside(false);
                        break;
                    default:
                        break;
                }
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        s.dirty = true;
                        if (event.window.event != SDL_WINDOWEVENT_EXPOSED) s.surfaceStale = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The renderer lost its textures: start the caches and the screen texture over.
                s.painter = std::make_unique<sdl::Painter>(s.renderer, s.options.contentDir + "/sprites",
                                                           s.rasterCache.get(), s.surface);
                if (s.target != nullptr) SDL_DestroyTexture(s.target);
                s.target = nullptr;
                s.regions.Reset();
                s.dirty = true;
                break;
            case SDL_KEYDOWN:
                s.Key(scene, event.key, true);
                break;
            case SDL_KEYUP:
                s.Key(scene, event.key, false);
                break;
            case SDL_TEXTINPUT:
                input.AddTypedText(event.text.text);
                break;
            case SDL_MOUSEMOTION: {
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                const Vec2 at =
                    s.ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                input.SetPointerPosition(at);
                input.SetPointerInside(true);
                input.PushPointer({PointerPhase::Move, at, 0});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                const Vec2 at =
                    s.ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                input.SetPointerPosition(at);
                input.PushPointer(
                    {event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, at, 0});
                break;
            }
            case SDL_MOUSEWHEEL: {
                // SDL reports flipped wheels (natural scrolling) with the direction flag set.
                const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.AddWheel({sign * event.wheel.preciseX, sign * event.wheel.preciseY});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Vec2 at = s.FingerToCanvas(event.tfinger.x, event.tfinger.y);
                const uint8_t id = s.FingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (id == 0) break;
                const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                        : PointerPhase::Move;
                input.PushPointer({phase, at, id});
                if (phase == PointerPhase::Up) s.fingers.erase(event.tfinger.fingerId);
                break;
            }
            default:
                break;
        }
    }
}

void SdlBackend::Present(const DrawList& frame) {
    Impl& s = *impl_;
    if (s.minimised || s.renderer == nullptr) return;
    const uint64_t digest = frame.Digest();
    if (s.presentedOnce && !s.dirty && digest == s.lastDigest && s.redrawNext.empty()) {
        ++s.skipped;
        // A frame like the last has the time to get a coming picture ready.
        if (!frame.upcoming.empty()) s.painter->PrepareUpcoming(frame);
        return;
    }
    if (!s.RefreshSurface()) return;
    sdl::Painter& painter = *s.painter;
    painter.Prepare(frame);
    s.regions.BeginFrame();
    s.itemBounds.clear();
    s.placed.clear();
    // A new scale or clear colour changes every pixel of the world.
    const bool sameView =
        s.presentedOnce && frame.cameraOrthographicSize == s.lastFrame.cameraOrthographicSize &&
        frame.clearColor == s.lastFrame.clearColor && frame.letterboxColor == s.lastFrame.letterboxColor &&
        frame.letterboxFloorColor == s.lastFrame.letterboxFloorColor;
    const SDL_Rect viewport = painter.ViewportRect();
    const bool sameBounds = sameView && !s.dirty && SDL_RectEquals(&viewport, &s.lastViewport) == SDL_TRUE;
    // World items are told apart by their place relative to the camera, which is where the painter
    // puts them on screen: when the camera moves, what moves along with it (a distant layer) stays
    // unchanged, and the rest is redrawn where it was and where it is.
    const Vec2 camera{frame.cameraPosition.x, frame.cameraPosition.y};
    for (size_t index = 0; index < frame.items.size(); ++index) {
        const DrawItem& item = frame.items[index];
        const uint64_t itemDigest = item.Digest(item.space == DrawSpace::World ? camera : Vec2{});
        const auto last = sameBounds ? std::lower_bound(s.lastPlaced.begin(), s.lastPlaced.end(),
                                                        Impl::PlacedItem{itemDigest, {}})
                                     : s.lastPlaced.end();
        const bool same = last != s.lastPlaced.end() && last->digest == itemDigest;
        s.itemBounds.push_back(same ? last->bounds : painter.Bounds(item));
        s.placed.push_back({itemDigest, s.itemBounds.back()});
        s.regions.Add(itemDigest, FromSdl(s.itemBounds.back()));
    }
    for (const PixelRect& rect : s.redrawNext) s.regions.Touch(rect);
    // The software path draws into the window surface, which keeps the last picture; the GPU path
    // keeps it in the screen texture (without one, every frame is drawn in full).
    bool freshPicture = false;
    const bool keepsPicture = s.software || s.EnsureTarget(freshPicture);
    const bool partial = keepsPicture && !freshPicture && !s.dirty && sameView &&
                         s.regions.Compare(FromSdl(painter.ViewportRect()));
    s.damage.clear();
    if (partial) {
        for (const PixelRect& rect : s.regions.regions()) s.damage.push_back(ToSdl(rect));
    }
    if (!s.software && keepsPicture) SDL_SetRenderTarget(s.renderer, s.target);
    if (partial) {
        painter.DrawRegions(frame, s.damage.data(), static_cast<int>(s.damage.size()), s.itemBounds.data());
        s.lastRedrawShare = s.regions.share();
        ++s.partial;
    } else {
        painter.Draw(frame);
        s.lastRedrawShare = 1.0;
    }
    s.redrawNext.clear();
    for (size_t index : painter.provisionalItems()) s.redrawNext.push_back(FromSdl(s.itemBounds[index]));
    if (s.software) {
        SDL_RenderFlush(s.renderer);
        if (partial) {
            // Only what changed goes to the window system, clipped to the surface.
            const SDL_Rect whole{0, 0, s.surface->w, s.surface->h};
            size_t kept = 0;
            for (const SDL_Rect& rect : s.damage) {
                SDL_Rect clipped;
                if (SDL_IntersectRect(&rect, &whole, &clipped)) s.damage[kept++] = clipped;
            }
            if (kept > 0 && !sdl::PutOnCanvas(s.surface, s.damage.data(), static_cast<int>(kept)))
                SDL_UpdateWindowSurfaceRects(s.window, s.damage.data(), static_cast<int>(kept));
        } else if (!sdl::PutOnCanvas(s.surface, nullptr, 0)) {
            SDL_UpdateWindowSurface(s.window);
        }
    } else {
        if (keepsPicture) {
            SDL_SetRenderTarget(s.renderer, nullptr);
            SDL_RenderCopy(s.renderer, s.target, nullptr, nullptr);
        }
        SDL_RenderPresent(s.renderer);
    }
    if (!s.presentedOnce) {
        // One line at start-up saying what draws the game, which is what a bug report needs.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(s.renderer, &info);
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(s.renderer, &width, &height);
        LogInfo(std::string("first frame presented: ") + std::to_string(width) + "x" +
                std::to_string(height) + ", " + SDL_GetCurrentVideoDriver() + " video, " +
                (info.name != nullptr ? info.name : "unknown") + " renderer" +
                (s.software ? " on the window surface" : ""));
    }
    s.regions.EndFrame();
    std::sort(s.placed.begin(), s.placed.end());
    std::swap(s.lastPlaced, s.placed);
    s.lastViewport = viewport;
    s.lastDigest = digest;
    s.dirty = false;
    // After the picture is out, so that the first frame never waits for it.
    if (!frame.upcoming.empty() && s.presentedOnce) painter.PrepareUpcoming(frame);
    s.presentedOnce = true;
    ++s.presented;
    s.lastFrame.clearColor = frame.clearColor;
    s.lastFrame.letterboxColor = frame.letterboxColor;
    s.lastFrame.letterboxFloorColor = frame.letterboxFloorColor;
    s.lastFrame.cameraPosition = frame.cameraPosition;
    s.lastFrame.cameraOrthographicSize = frame.cameraOrthographicSize;
    s.lastFrame.items = frame.items;  // reuses the capacity
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Impl& s = *impl_;
    if (!s.presentedOnce || s.renderer == nullptr) {
        LogError("screenshot: no frame has been presented yet");
        return false;
    }
    // The window surface and the screen texture hold exactly what was presented; without either,
    // draw the frame again into the back buffer and read that (the next Present then draws afresh).
    if (s.software) {
        // The surface is read as it is.
    } else if (s.target != nullptr) {
        SDL_SetRenderTarget(s.renderer, s.target);
    } else {
        s.painter->Draw(s.lastFrame);
        s.dirty = true;
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(s.renderer, &width, &height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool read = !pixels.empty() && SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                              pixels.data(), width * 4) == 0;
    if (!read) sdl::LogSdlError("reading the window's pixels");
    if (!s.software && s.target != nullptr) SDL_SetRenderTarget(s.renderer, nullptr);
    std::string error = "the pixels cannot be read";
    if (!read || !sdl::WritePngFile(path, pixels.data(), width, height, width * 4, error)) {
        LogError("screenshot: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}

bool SdlBackend::QuitRequested() const {
    return impl_->closeRequested || gTerminationSignal != 0;
}

AudioOutput* SdlBackend::audio() {
    return impl_->audio.get();
}

AudioOutput* SdlBackend::OpenAudio() {
    Impl& s = *impl_;
    if (!s.audio && !s.audioTried) s.audio = sdl::SdlAudioOutput::Open(s.options.contentDir + "/sounds");
    s.audioTried = true;
    return s.audio.get();
}

namespace {
// The desktop's clipboard through SDL; text only.
class SdlClipboard final : public Clipboard {
  public:
    std::string GetText() const override {
        char* text = SDL_GetClipboardText();
        std::string copy = text != nullptr ? text : "";
        SDL_free(text);
        return copy;
    }
    void SetText(std::string_view text) override {
        if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
            LogWarning(std::string("the clipboard cannot be written: ") + SDL_GetError());
    }
};
}  // namespace

Clipboard* SdlBackend::clipboard() {
    static SdlClipboard clipboard;
    return &clipboard;
}

bool SdlBackend::Suspended() const {
    return impl_->minimised;
}

void SdlBackend::WaitForEvents(double seconds) {
    if (gTerminationSignal != 0) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(seconds, 0.0, 10.0) * 1000.0));
}

bool SdlBackend::EventsPending() {
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    impl_->SetFullscreenFlag(fullscreen);
}
bool SdlBackend::fullscreen() const {
    return impl_->IsFullscreen();
}
uint64_t SdlBackend::presentedFrames() const {
    return impl_->presented;
}
uint64_t SdlBackend::skippedFrames() const {
    return impl_->skipped;
}
uint64_t SdlBackend::partialFrames() const {
    return impl_->partial;
}
double SdlBackend::lastRedrawShare() const {
    return impl_->lastRedrawShare;
}
void SdlBackend::Invalidate() {
    impl_->dirty = true;
}
bool SdlBackend::softwareRendering() const {
    return impl_->software;
}
const std::string& SdlBackend::rendererReason() const {
    return impl_->rendererReason;
}
bool SdlBackend::musicPlaying() const {
    return impl_->audio != nullptr && impl_->audio->musicPlaying();
}

SdlBackend::CacheStats SdlBackend::cacheStats() const {
    CacheStats stats;
    stats.spriteTextures = impl_->painter->spriteTextures();
    stats.textTextures = impl_->painter->textTextures();
    stats.bytes = impl_->painter->cachedBytes();
    stats.rasterisations = impl_->painter->rasterisations();
    stats.exactRasters = impl_->painter->exactRasters();
    stats.largeRasters = impl_->painter->largeRasters();
    stats.textRenders = impl_->painter->textRenders();
    return stats;
}

void SdlBackend::OutputSize(int& width, int& height) const {
    width = height = 0;
    if (impl_->renderer != nullptr) SDL_GetRendererOutputSize(impl_->renderer, &width, &height);
}

std::optional<Picture> LoadPicture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        LogError("cannot read the picture " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr) {
        sdl::LogSdlError("converting a picture");
        return std::nullopt;
    }
    Picture picture;
    picture.width = surface->w;
    picture.height = surface->h;
    picture.argb.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            y * surface->pitch);
        std::copy(row, row + surface->w, picture.argb.begin() + static_cast<ptrdiff_t>(y) * surface->w);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return picture;
}

bool RenderScreenshot(const DrawList& frame, const std::string& path, const std::string& contentDir,
                      const ScreenshotOptions& options) {
    const int width = std::clamp(options.width, 16, 8192);
    const int height = std::clamp(options.height, 16, 8192);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        sdl::LogSdlError("creating the screenshot surface");
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        sdl::LogSdlError("creating a software renderer");
        SDL_FreeSurface(surface);
        return false;
    }
    {
        sdl::Painter painter(renderer, contentDir + "/sprites", nullptr, surface);
        painter.Draw(frame);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    std::string error;
    SDL_LockSurface(surface);
    const bool ok = sdl::WritePngFile(path, static_cast<const uint32_t*>(surface->pixels), surface->w,
                                      surface->h, surface->pitch, error);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    if (!ok) LogError("screenshot: cannot write " + path + ": " + error);
    return ok;
}

}  // namespace engine
