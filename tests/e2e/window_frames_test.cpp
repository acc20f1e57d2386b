// The real game in a window on the software renderer (SDL's offscreen driver): a page that does not
// change shows the same pixels from one frame to the next, while the world behind the panel (the wind
// puffs) keeps moving and its parts are redrawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

size_t DifferingPixels(const engine::Picture& a, const engine::Picture& b) {
    EXPECT_EQ(a.argb.size(), b.argb.size());
    size_t count = 0;
    for (size_t i = 0; i < std::min(a.argb.size(), b.argb.size()); ++i)
        count += a.argb[i] != b.argb[i] ? 1 : 0;
    return count;
}

class WindowFrames : public GameFixture {
  protected:
    std::unique_ptr<engine::SdlBackend> OpenWindow() {
        engine::SdlBackendOptions options;
        options.windowWidth = 1440;
        options.windowHeight = 810;
        options.contentDir = DefaultContentDir();
        options.audio = false;
        options.renderer = engine::RendererChoice::Software;
        std::string error;
        auto backend = engine::SdlBackend::Create(options, error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }
    // Ticks the game and presents each tick's frame, as the run loop does.
    void Play(engine::SdlBackend& backend, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            session->Tick();
            engine::BuildDrawList(scene(), frame);
            backend.Present(frame);
        }
    }
    engine::Picture Capture(engine::SdlBackend& backend, const std::string& name) {
        const std::string path = (dir.path / name).string();
        EXPECT_TRUE(backend.SaveScreenshot(path));
        if (const char* keep = std::getenv("STICKGUARD_KEEP_SHOTS"); keep != nullptr && *keep != '\0')
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return engine::LoadPicture(path).value_or(engine::Picture{});
    }
    engine::DrawList frame;
};

// Every page of the shop, its translucent locked cards included, over the moving wind: two captures
// 1.5 s apart are identical, and equal to a full redraw.
TEST_F(WindowFrames, AnUnchangedShopPageShowsTheSamePixels) {
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    record().playerCash = 300;
    ASSERT_TRUE(Press("shopButton"));
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_TRUE(Press("shopTab" + std::to_string(page)));
        // Input wakes the wind, which rests after ten quiet seconds; the captures fall within them.
        scene().input().PressKey(engine::Key::Space);
        Play(*backend, 60);
        const uint64_t partialBefore = backend->partialFrames();
        const engine::Picture first = Capture(*backend, "shop" + std::to_string(page) + "-a.png");
        Play(*backend, 90);
        EXPECT_GT(backend->partialFrames(), partialBefore) << "the wind behind the panel is redrawn in parts";
        const engine::Picture second = Capture(*backend, "shop" + std::to_string(page) + "-b.png");
        EXPECT_EQ(DifferingPixels(first, second), 0u);
        backend->Invalidate();
        Play(*backend, 1);
        const engine::Picture full = Capture(*backend, "shop" + std::to_string(page) + "-full.png");
        EXPECT_EQ(DifferingPixels(second, full), 0u);
    }
}

}  // namespace
}  // namespace stickguard::testing
