// The game in a browser page: the same session and SDL backend as the desktop window, driven by the
// browser's frame loop, with the saved files kept in the page's local storage (platform/web/BrowserStore).
// The page (web/shell.html) restores them into /data before this runs; the content and the fonts
// arrive in the packed data file at /content and at the fonts' desktop place.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/web/PageLoop.h"
#include "game/automation/Driver.h"
#include "game/scene/GameSession.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/web/BrowserStore.h"

namespace {

// Everything the page keeps alive after main returns: the browser calls the loop from then on.
struct PageGame {
    std::unique_ptr<stickguard::GameSession> game;
    std::unique_ptr<engine::SdlBackend> backend;
    uint64_t keptWrites = 0;  // the store's write count at the last copy handed to the browser
    bool audioOpened = false;

    // Copies the preference store to the browser when a write went through since the last copy. The
    // copy is taken between transactions, so the record the browser writes holds whole saves only.
    void KeepStore() {
        auto* store = dynamic_cast<platform::SqlitePrefStore*>(&game->store());
        if (store == nullptr || store->File().empty()) return;
        const uint64_t writes = store->WriteCount();
        if (writes == keptWrites) return;
        std::optional<std::vector<unsigned char>> image = store->Image();
        if (!image) return;  // inside a transaction: the next frame takes it
        // A copy the browser refuses (its quota reached) is not tried again until the next write; the
        // page has told the player once.
        keptWrites = writes;
        platform::web::KeepFile(store->File().filename().string(), *image);
    }
};

PageGame* gPage = nullptr;

}  // namespace

// The headless driver's commands on the running game (docs/automation.md), for the page's tests:
// `Module.ccall("stickguard_command", "string", ["string"], ["record"])`. The answer stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stickguard_command(const char* line) {
    static std::string answer;
    if (gPage == nullptr || !gPage->game) return "error: the game has not started\n";
    std::istringstream script(line);
    std::ostringstream out;
    stickguard::RunScript(*gPage->game, script, out);
    answer = out.str();
    gPage->KeepStore();
    return answer.c_str();
}

int main() {
    gPage = new PageGame();  // lives as long as the page
    PageGame& page = *gPage;
    stickguard::SessionOptions session;
    session.dataDir = std::string(platform::web::kDataDir);
    session.contentDir = "/content";
    page.game = std::make_unique<stickguard::GameSession>(session);
    std::string error;
    if (!page.game->Start(error)) {
        std::cerr << "stickguard: " << error << '\n';
        platform::web::ShowNotice("The game could not start: " + error);
        return 1;
    }
    if (const std::string problem = platform::web::StoreProblem(); !problem.empty()) {
        platform::web::ShowNotice(
            "Progress cannot be saved in this browser (" + problem +
            "): you can play on, but this visit's progress is lost when the page closes.");
    }
    // What the start-up wrote (a first store, the moved-aside damaged one) goes to the browser at once.
    page.KeepStore();

    engine::SdlBackendOptions windowOptions;
    windowOptions.contentDir = page.game->contentDir();
    // The browser draws the canvas; SDL's software renderer fills its pixels without WebGL, which a
    // phone's browser may lack and which costs a software GL its cores.
    windowOptions.renderer = engine::RendererChoice::Software;
    // The sound (the browser's audio context and the effects' synthesis) starts after the first
    // frame, which then comes sooner; the game plays into a silent output until then.
    windowOptions.audio = false;
    page.backend = engine::SdlBackend::Create(windowOptions, error);
    if (!page.backend) {
        std::cerr << "stickguard: " << error << '\n';
        platform::web::ShowNotice("The game could not open its canvas: " + error);
        return 1;
    }

    engine::PageLoopHooks hooks;
    hooks.afterFrame = [] {
        gPage->KeepStore();
        if (!gPage->audioOpened && engine::PageLoopCounts().presents > 0) {
            gPage->audioOpened = true;
            gPage->game->UseAudioOutput(gPage->backend->OpenAudio());
        }
    };
    hooks.onClosing = [] {
        gPage->game->Quit();
        gPage->KeepStore();
    };
    engine::RunInPage(page.game->scene(), *page.backend, std::move(hooks));
    return 0;
}
