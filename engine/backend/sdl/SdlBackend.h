#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

namespace engine {

// The desktop backend on SDL2: a resizable window that shows the 16:9 canvas letterboxed, the
// mouse, touch and keyboard as engine input, and SDL's audio device as the audio output. This header
// names no SDL type, so callers need not see SDL; everything SDL lives in this folder's sources.
//
// Drawing: sprites are the SVG files content/sprites/NAME.svg, rasterised at the size they are drawn
// (on a ladder of sizes 4 % apart, so an animation that scales a picture costs a few rasterisations
// rather than one per frame) and cached by name and size; texts go through SDL_ttf with DejaVu Sans
// and DejaVu Sans Bold, each label cached until its revision changes; rounded panels are drawn from
// cached coverage textures with a soft drop shadow. A frame whose digest equals the last presented
// one is not drawn again, unless the window was resized or uncovered; a frame where only some items
// changed (a wind puff drifting, a label counting) redraws only the rectangles around them
// (RedrawRegions decides which).
//
// Renderer: a GPU draws through SDL's OpenGL renderer into a screen texture that keeps the picture
// between frames. Where the GL driver is a software rasteriser (Mesa's llvmpipe, softpipe, swrast),
// or no GL opens, OpenGL would only burn the processor's cores, so the backend draws with SDL's
// software renderer straight into the window's own surface (framebuffer acceleration off) and hands
// only the changed rectangles to the window system. RendererChoice::Auto decides at start; the log
// says which renderer was chosen and why.
//
// Input: mouse and touch become pointer events in canvas pixels; Space, Enter, Escape (and the
// phone's back key), F11 and Backspace become keys; typed text goes to Input::typedText. F11
// toggles fullscreen itself. Minimising sends OnApplicationPause(true), restoring
// OnApplicationPause(false), and the backend reports Suspended() in between. Closing the window,
// SIGTERM, SIGINT and SIGHUP make QuitRequested() true.
enum class RendererChoice {
    Auto,      // the GPU when the GL driver is a real one, else the software renderer
    Gpu,       // SDL's accelerated renderer (the software one when it cannot open)
    Software,  // SDL's software renderer on the window surface
};

struct SdlBackendOptions {
    bool fullscreen = false;  // start in desktop fullscreen instead of a window
    int windowWidth = 0;      // 0: about three quarters of the display, at 16:9
    int windowHeight = 0;
    std::string title = "Stickguard";
    std::string contentDir;  // sprites in contentDir/sprites, sound recipes in contentDir/sounds
    bool audio = true;       // open SDL's audio device as the audio output
    RendererChoice renderer = RendererChoice::Auto;
    // With Auto: a command that prints the GL driver's renderer string (the game runs itself with
    // --probe-gl). It runs as a child process while the window opens on the software renderer, so
    // that the GL driver (tens of megabytes and a pool of threads under llvmpipe) is never loaded
    // into the game unless it is used; the window moves to the GPU once the answer names one. Empty:
    // the backend asks the GL driver itself before the window opens.
    std::vector<std::string> glProbeCommand;
    // A folder for rasterised sprites kept between runs (see RasterCache); empty: none kept.
    std::string rasterCacheDir;
};

// The renderer string of the machine's OpenGL driver (GL_RENDERER), read from a hidden window's GL
// context; empty when no GL context opens. Starts SDL's video system for the call if it must.
std::string ProbeGlRenderer();
// Whether a GL renderer string names a software rasteriser (llvmpipe, softpipe, swrast and the
// like) rather than a GPU. An empty string (no GL) counts as one: there is nothing to accelerate.
bool IsSoftwareRasteriser(const std::string& glRenderer);

class SdlBackend final : public Backend {
  public:
    // Opens the window, the renderer and (when asked) the audio. Returns none with a message when
    // the window or the renderer cannot be made; missing audio or fonts only log a line.
    static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PumpEvents(Scene& scene) override;
    void Present(const DrawList& frame) override;
    // Renders the last presented frame again into a PNG at the window's pixel size. Call it in the
    // same tick as the Present: the frame's texts belong to the scene and change with the next tick.
    bool SaveScreenshot(const std::string& path) override;
    bool QuitRequested() const override;
    bool Suspended() const override;
    void WaitForEvents(double seconds) override;
    bool EventsPending() override;
    // The audio output on SDL's device, or none when the audio was not asked for or could not open.
    AudioOutput* audio() override;
    // Opens the audio output when the options left it closed at start, once: the browser page opens it
    // after its first frame, which then does not wait for the sound's start-up. The output, or none.
    AudioOutput* OpenAudio();
    // SDL's clipboard (the desktop's).
    Clipboard* clipboard() override;

    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    // Frames drawn and frames skipped because nothing had changed (for tests and diagnostics).
    uint64_t presentedFrames() const;
    uint64_t skippedFrames() const;
    // Frames of which only the changed rectangles were drawn again, and the share of the canvas
    // that the last drawn frame redrew (1 for a full redraw).
    uint64_t partialFrames() const;
    double lastRedrawShare() const;
    // Draws the next frame in full, whatever changed.
    void Invalidate();
    // True while frames are drawn by the software renderer into the window surface; and the log's
    // words for the renderer in use and why it was chosen.
    bool softwareRendering() const;
    const std::string& rendererReason() const;
    // The music channel is playing (its loop is made on a worker thread, so it starts a moment
    // after it is asked for).
    bool musicPlaying() const;
    // What the texture caches hold.
    struct CacheStats {
        size_t spriteTextures = 0;
        size_t textTextures = 0;
        size_t bytes = 0;
        uint64_t rasterisations = 0;  // SVG rasterisations since the window opened
        size_t exactRasters = 0;      // sprite textures of the very size drawn (drawn as copies)
        size_t largeRasters = 0;      // sprite textures of a background's or a ground's size
        uint64_t textRenders = 0;     // texts rendered since the window opened
    };
    CacheStats cacheStats() const;
    // The size of the drawing area in pixels.
    void OutputSize(int& width, int& height) const;

  private:
    struct Impl;
    explicit SdlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Runs the game at a steady 60 ticks a second of real time, whatever the display's refresh rate:
// each tick pumps the backend's events and runs scene.Tick(); after the ticks that were due, the
// frame is built and presented (a backend skips a frame that did not change). The pacing uses
// SDL's performance counter and sleeps until the next tick is due, never spinning. After a stall
// it catches up at most `maxCatchUpTicks` ticks and then drops the rest of the backlog, so the game
// never races to make up lost time. While the backend is suspended no ticks run.
//
// A quiet scene rests: once the presented picture has not changed for `quietTicks` ticks, the loop
// stops ticking and waits for the machine's next event, for the next routine, invocation or timed
// destruction the scene has scheduled, or for `maxRestSeconds`, whichever comes first. It then runs
// every tick that fell due while it waited, back to back, and pumps the events before the last of
// them, so game time, the income tick, routines and timers come out exactly as if every tick had run
// on time; only the drawing waited, and there was nothing new to draw.
//
// A scene without a UiSystem gets one, since the backend's pointer events mean nothing without it.
// It returns when backend.QuitRequested() or scene.quitRequested() becomes true. It does not send
// the quit notification: the caller does that (GameSession::Quit, which also saves), exactly once.
struct RunLoopOptions {
    int maxCatchUpTicks = 4;
    uint64_t maxTicks = 0;  // stop after this many ticks; 0: run until asked to quit
    bool restWhenQuiet = true;
    int quietTicks = 10;           // unchanged frames before the loop rests
    double maxRestSeconds = 0.25;  // the longest rest without a look at the scene
};

struct RunLoopStats {
    uint64_t ticks = 0;
    uint64_t presents = 0;              // Present calls (a backend may still have skipped some)
    uint64_t droppedTicks = 0;          // ticks given up after stalls
    uint64_t rests = 0;                 // waits of a quiet scene
    uint64_t restedTicks = 0;           // ticks that fell due during rests and ran afterwards
    double firstPresentSeconds = -1.0;  // from the start of RunLoop to the first Present returning
};

RunLoopStats RunLoop(Scene& scene, Backend& backend, const RunLoopOptions& options = {});

// Renders one frame into a PNG without a window: a software renderer draws into an off-screen
// surface, so it works with SDL_VIDEODRIVER=offscreen and with no display at all. Sprites come from
// contentDir/sprites. Returns false (with a log line) when the file cannot be written.
struct ScreenshotOptions {
    int width = 1920;
    int height = 1080;
};
bool RenderScreenshot(const DrawList& frame, const std::string& path, const std::string& contentDir,
                      const ScreenshotOptions& options = {});

// A picture read back from a file (PNG or another format SDL_image reads), as 0xAARRGGBB pixels
// row by row from the top: what tests and tools compare screenshots with.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const {
        return argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};
std::optional<Picture> LoadPicture(const std::string& path);

}  // namespace engine
