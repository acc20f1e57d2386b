#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/Clipboard.h"

namespace engine {

class AudioOutput;
class Scene;

// The one seam to the machine. A backend delivers input and application events into the scene
// (keys, pointer, pause/resume when minimised and restored, quit on close) and turns each frame's draw
// list into pixels; its audio output (which the host provides to the scene) turns sound requests
// into samples.
class Backend {
  public:
    virtual ~Backend() = default;

    // Reads the machine's events for this tick into the scene's input and application notifications.
    virtual void PumpEvents(Scene& scene) = 0;
    // Shows the frame (a backend may skip a frame whose digest did not change).
    virtual void Present(const DrawList& frame) = 0;
    // Writes the last presented frame to a PNG file; false (with a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) {
        (void)path;
        return false;
    }
    // True once the player closed the window or the process was asked to end.
    virtual bool QuitRequested() const { return false; }
    // True while the game is in the background (its window minimised). The host runs no ticks then,
    // as a phone suspends a paused app: the game was told by OnApplicationPause(true) and settles the
    // time away when it is resumed.
    virtual bool Suspended() const { return false; }
    // Blocks until the machine has events for PumpEvents, or `seconds` have passed.
    virtual void WaitForEvents(double seconds) { (void)seconds; }
    // True when the machine has events waiting for PumpEvents (a loop that cannot block, as the
    // browser's frame loop, asks this instead of waiting).
    virtual bool EventsPending() { return false; }
    // The machine's sound output, owned by the backend; none when it has no sound. The host provides
    // it to the scene (Scene::services) and takes it back before the backend ends.
    virtual AudioOutput* audio() { return nullptr; }
    // The machine's clipboard, owned by the backend; the host provides it to the scene like the audio.
    virtual Clipboard* clipboard() { return nullptr; }
};

// No window and no sound: keeps the last frame for assertions. Every test and tool uses it.
class HeadlessBackend final : public Backend {
  public:
    void PumpEvents(Scene&) override {}
    Clipboard* clipboard() override { return &memoryClipboard; }
    void Present(const DrawList& frame) override {
        lastFrame = frame;
        ++presented;
    }
    DrawList lastFrame;
    uint64_t presented = 0;
    MemoryClipboard memoryClipboard;
};

}  // namespace engine
