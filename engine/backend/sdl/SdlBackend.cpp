#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Viewport.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Set from the signal handler, read by QuitRequested: the only thing a handler may safely do.
volatile std::sig_atomic_t gTerminationSignal = 0;

extern "C" void OnTerminationSignal(int signal) {
    gTerminationSignal = signal;
}

void SetCommonHints() {
    // The backend handles SIGINT and SIGTERM itself (see Create); SDL's own handlers would only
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

}  // namespace

struct SdlBackend::Impl {
    SdlBackendOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::Painter> painter;
    std::unique_ptr<sdl::SdlAudioOutput> audio;
    bool videoStarted = false;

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

    // The picture on screen is kept in a texture, so that a frame where little changed redraws only
    // the rectangles where its items differ from the last frame's and then copies the texture out.
    struct ItemRecord {
        uint64_t digest = 0;
        SDL_Rect bounds{};
        uint32_t index = 0;
    };
    SDL_Texture* target = nullptr;
    int targetWidth = 0;
    int targetHeight = 0;
    bool targetsUnsupported = false;
    std::vector<ItemRecord> previousItems;
    std::vector<ItemRecord> currentItems;
    std::vector<ItemRecord> sortedPrevious;
    std::vector<ItemRecord> sortedCurrent;
    std::vector<int64_t>
        matchedPrevious;  // per current item: the index of its match in the last frame, or -1
    std::vector<uint8_t> previousMatched;
    std::vector<SDL_Rect> damage;
    std::map<SDL_FingerID, uint8_t> fingers;

    struct sigaction previousTerm {};
    struct sigaction previousInt {};
    bool signalsInstalled = false;

    ~Impl() {
        if (presented + skipped > 0) {
            LogInfo("frames: " + std::to_string(presented) + " drawn (" + std::to_string(partial) +
                    " in part), " + std::to_string(skipped) + " unchanged and skipped");
        }
        audio.reset();
        painter.reset();
        if (target != nullptr) SDL_DestroyTexture(target);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (signalsInstalled) {
            sigaction(SIGTERM, &previousTerm, nullptr);
            sigaction(SIGINT, &previousInt, nullptr);
        }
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

    void AddDamage(SDL_Rect rect) {
        if (rect.w <= 0 || rect.h <= 0) return;
        // Rectangles that touch or nearly touch become one, so a moving item is one region.
        constexpr int kNear = 16;
        bool merged = true;
        while (merged) {
            merged = false;
            for (size_t i = 0; i < damage.size(); ++i) {
                const SDL_Rect grown{damage[i].x - kNear, damage[i].y - kNear, damage[i].w + 2 * kNear,
                                     damage[i].h + 2 * kNear};
                if (SDL_HasIntersection(&grown, &rect)) {
                    SDL_UnionRect(&rect, &damage[i], &rect);
                    damage[i] = damage.back();
                    damage.pop_back();
                    merged = true;
                    break;
                }
            }
        }
        damage.push_back(rect);
    }

    // Compares this frame's items with the last frame's. Fills `damage` with where they differ and
    // returns true, or returns false when the whole frame had better be drawn again (items changed
    // their order, or most of the picture changed).
    bool ComputeDamage(const SDL_Rect& viewport) {
        damage.clear();
        auto byDigest = [](const ItemRecord& a, const ItemRecord& b) {
            return a.digest != b.digest ? a.digest < b.digest : a.index < b.index;
        };
        sortedPrevious.assign(previousItems.begin(), previousItems.end());
        sortedCurrent.assign(currentItems.begin(), currentItems.end());
        std::sort(sortedPrevious.begin(), sortedPrevious.end(), byDigest);
        std::sort(sortedCurrent.begin(), sortedCurrent.end(), byDigest);
        matchedPrevious.assign(currentItems.size(), -1);
        previousMatched.assign(previousItems.size(), 0);
        size_t i = 0, j = 0;
        while (i < sortedPrevious.size() && j < sortedCurrent.size()) {
            if (sortedPrevious[i].digest < sortedCurrent[j].digest) {
                ++i;
            } else if (sortedCurrent[j].digest < sortedPrevious[i].digest) {
                ++j;
            } else {
                matchedPrevious[sortedCurrent[j].index] = sortedPrevious[i].index;
                previousMatched[sortedPrevious[i].index] = 1;
                ++i;
                ++j;
            }
        }
        // Items that stayed must keep their order, or what covers what has changed.
        int64_t last = -1;
        for (int64_t match : matchedPrevious) {
            if (match < 0) continue;
            if (match < last) return false;
            last = match;
        }
        for (size_t k = 0; k < previousItems.size(); ++k) {
            if (!previousMatched[k]) AddDamage(previousItems[k].bounds);
        }
        for (size_t k = 0; k < currentItems.size(); ++k) {
            if (matchedPrevious[k] < 0) AddDamage(currentItems[k].bounds);
        }
        if (damage.size() > 12) {
            SDL_Rect all = damage.front();
            for (const SDL_Rect& rect : damage) SDL_UnionRect(&all, &rect, &all);
            damage.assign(1, all);
        }
        double area = 0.0;
        for (SDL_Rect& rect : damage) {
            SDL_Rect clipped;
            if (SDL_IntersectRect(&rect, &viewport, &clipped))
                area += static_cast<double>(clipped.w) * clipped.h;
        }
        const double viewportArea = static_cast<double>(viewport.w) * viewport.h;
        lastRedrawShare = viewportArea > 0.0 ? std::min(1.0, area / viewportArea) : 1.0;
        return lastRedrawShare < 0.6;
    }

    bool IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    void SetFullscreenFlag(bool on) {
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            sdl::LogSdlError("switching fullscreen");
        }
        dirty = true;
    }
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    SetCommonHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("the video system cannot start: ") + SDL_GetError();
        return nullptr;
    }
    impl->videoStarted = true;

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
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
    if (impl->window == nullptr) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, 320, 180);
    // No vsync: the run loop paces the ticks itself, and a frame that did not change is not drawn.
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    if (impl->renderer == nullptr)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (impl->renderer == nullptr) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    impl->painter = std::make_unique<sdl::Painter>(impl->renderer, options.contentDir + "/sprites");
    SDL_StopTextInput();

    if (options.audio) {
        impl->audio = sdl::SdlAudioOutput::Open(options.contentDir + "/sounds");
    }

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the run loop's sleep wakes at once
    gTerminationSignal = 0;
    sigaction(SIGTERM, &action, &impl->previousTerm);
    sigaction(SIGINT, &action, &impl->previousInt);
    impl->signalsInstalled = true;
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

void SdlBackend::PumpEvents(Scene& scene) {
    Impl& s = *impl_;
    if (s.audio) s.audio->Poll();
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
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The renderer lost its textures: start the caches and the screen texture over.
                s.painter = std::make_unique<sdl::Painter>(s.renderer, s.options.contentDir + "/sprites");
                if (s.target != nullptr) SDL_DestroyTexture(s.target);
                s.target = nullptr;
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
    if (s.minimised) return;
    const uint64_t digest = frame.Digest();
    if (s.presentedOnce && !s.dirty && digest == s.lastDigest) {
        ++s.skipped;
        return;
    }
    sdl::Painter& painter = *s.painter;
    painter.Prepare(frame);
    s.currentItems.clear();
    for (size_t i = 0; i < frame.items.size(); ++i) {
        s.currentItems.push_back(
            {frame.items[i].Digest(), painter.Bounds(frame.items[i]), static_cast<uint32_t>(i)});
    }
    bool freshTarget = false;
    const bool useTarget = s.EnsureTarget(freshTarget);
    // A moved camera or a new clear colour changes every pixel of the world.
    const bool sameView = s.presentedOnce && frame.cameraPosition == s.lastFrame.cameraPosition &&
                          frame.cameraOrthographicSize == s.lastFrame.cameraOrthographicSize &&
                          frame.clearColor == s.lastFrame.clearColor;
    const bool partial =
        useTarget && !freshTarget && !s.dirty && sameView && s.ComputeDamage(painter.ViewportRect());
    if (useTarget) SDL_SetRenderTarget(s.renderer, s.target);
    if (partial) {
        painter.DrawRegions(frame, s.damage.data(), static_cast<int>(s.damage.size()));
        ++s.partial;
    } else {
        painter.Draw(frame);
        s.lastRedrawShare = 1.0;
    }
    if (useTarget) {
        SDL_SetRenderTarget(s.renderer, nullptr);
        SDL_RenderCopy(s.renderer, s.target, nullptr, nullptr);
    }
    SDL_RenderPresent(s.renderer);
    if (!s.presentedOnce) {
        // One line at start-up saying what draws the game, which is what a bug report needs.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(s.renderer, &info);
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(s.renderer, &width, &height);
        LogInfo(std::string("first frame presented: ") + std::to_string(width) + "x" +
                std::to_string(height) + ", " + SDL_GetCurrentVideoDriver() + " video, " +
                (info.name != nullptr ? info.name : "unknown") + " renderer");
    }
    s.lastDigest = digest;
    s.dirty = false;
    s.presentedOnce = true;
    ++s.presented;
    std::swap(s.previousItems, s.currentItems);
    s.lastFrame.clearColor = frame.clearColor;
    s.lastFrame.cameraPosition = frame.cameraPosition;
    s.lastFrame.cameraOrthographicSize = frame.cameraOrthographicSize;
    s.lastFrame.items = frame.items;  // reuses the capacity
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Impl& s = *impl_;
    if (!s.presentedOnce) {
        LogError("screenshot: no frame has been presented yet");
        return false;
    }
    // The screen texture holds exactly what was presented; without one, draw the frame again into
    // the back buffer and read that (the next Present then draws afresh).
    if (s.target != nullptr) {
        SDL_SetRenderTarget(s.renderer, s.target);
    } else {
        s.painter->Draw(s.lastFrame);
        s.dirty = true;
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(s.renderer, &width, &height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        sdl::LogSdlError("creating the screenshot surface");
        return false;
    }
    bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0;
    if (!ok) sdl::LogSdlError("reading the window's pixels");
    if (s.target != nullptr) SDL_SetRenderTarget(s.renderer, nullptr);
    const std::string temporary = path + ".part";
    ok = ok && IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    std::error_code failure;
    if (ok) std::filesystem::rename(temporary, path, failure);
    if (!ok || failure) {
        std::filesystem::remove(temporary, failure);
        LogError("screenshot: cannot write " + path);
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

bool SdlBackend::Suspended() const {
    return impl_->minimised;
}

void SdlBackend::WaitForEvents(double seconds) {
    if (gTerminationSignal != 0) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(seconds, 0.0, 10.0) * 1000.0));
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
bool SdlBackend::musicPlaying() const {
    return impl_->audio != nullptr && impl_->audio->musicPlaying();
}

SdlBackend::CacheStats SdlBackend::cacheStats() const {
    CacheStats stats;
    stats.spriteTextures = impl_->painter->spriteTextures();
    stats.textTextures = impl_->painter->textTextures();
    stats.bytes = impl_->painter->cachedBytes();
    stats.rasterisations = impl_->painter->rasterisations();
    return stats;
}

void SdlBackend::OutputSize(int& width, int& height) const {
    SDL_GetRendererOutputSize(impl_->renderer, &width, &height);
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
        sdl::Painter painter(renderer, contentDir + "/sprites");
        painter.Draw(frame);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    // Written beside the target and renamed, so a failed write never leaves half a picture.
    const std::string temporary = path + ".part";
    bool ok = IMG_SavePNG(surface, temporary.c_str()) == 0;
    if (!ok) LogError("screenshot: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    std::error_code failure;
    if (ok) std::filesystem::rename(temporary, path, failure);
    if (ok && failure) {
        LogError("screenshot: cannot write " + path + ": " + failure.message());
        ok = false;
    }
    if (!ok) std::filesystem::remove(temporary, failure);
    return ok;
}

}  // namespace engine
