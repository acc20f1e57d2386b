// Linked into every program of the sanitizer build (STICKGUARD_SANITIZE=ON), nowhere else.
//
// SDL loads the GL and EGL libraries and Mesa its driver with dlopen, and unloads them when the window
// closes. What Mesa keeps for the life of the process then sits in a library that is gone, so
// LeakSanitizer reports it from an "unknown module" that no suppression can name. Loading the same
// libraries once more with RTLD_NODELETE keeps them mapped to the end, so their allocations are
// reported under their own names and tests/sanitizer/lsan.supp excuses exactly those.
#include <dlfcn.h>

namespace {

__attribute__((constructor)) void KeepGraphicsLibrariesLoaded() {
    const char* libraries[] = {
        "libGL.so.1",
        "libEGL.so.1",
        "libEGL_mesa.so.0",
        "libGLX_mesa.so.0",
        "libglapi.so.0",
        "libGLdispatch.so.0",
        "libgbm.so.1",
#if defined(__x86_64__)
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
#elif defined(__aarch64__)
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
#endif
    };
    // A library that is not installed is simply not kept; nothing else changes.
    for (const char* library : libraries) dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

}  // namespace
