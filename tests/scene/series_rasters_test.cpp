// The window's picture caches over whole series: after the first series has drawn every picture it
// shows, later ones draw from rasters the earlier ones made, and each series' new background comes
// from the raster cache on disk, made ready at the menu, instead of from the SVG rasteriser; the
// background and ground of the series before are not held beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/FrameBuilder.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class SeriesRasters : public GameFixture {
  protected:
    TempDir rasters{"stickguard-rasters"};
    std::unique_ptr<engine::SdlBackend> backend;
    engine::DrawList frame;

    void SetUp() override {
        GameFixture::SetUp();
        engine::SdlBackendOptions options;
        options.renderer = engine::RendererChoice::Software;
        options.windowWidth = 1440;
        options.windowHeight = 810;
        options.contentDir = session->contentDir();
        options.rasterCacheDir = rasters.path.string();
        options.audio = false;
        std::string error;
        backend = engine::SdlBackend::Create(options, error);
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override {
        backend.reset();
        GameFixture::TearDown();
    }

    // One tick as the window plays it: the shield control pressed whenever it can be, so that every
    // weapon is blocked, then the frame built and presented.
    void PlayTick(bool guard = true) {
        engine::GameObject* control = game().shieldButton.Get();
        auto* shield = control != nullptr ? control->GetComponent<engine::Button>() : nullptr;
        if (guard && shield != nullptr && shield->interactable && control->activeInHierarchy())
            shield->Click();
        session->Tick();
        engine::BuildDrawList(session->scene(), frame);
        backend->Present(frame);
    }
    void PlaySeries(int ticks) {
        game().StartGame();
        for (int i = 0; i < ticks; ++i) PlayTick();
    }
    uint64_t Rasterised() const { return backend->cacheStats().rasterisations; }
    std::string Background() { return game().actualBackground.front().Get()->sprite; }
};

TEST_F(SeriesRasters, ALaterSeriesRasterisesNothingAndFindsItsBackgroundReady) {
    // The menu for a moment: the coming backgrounds are made ready in the meantime.
    for (int i = 0; i < 30; ++i) PlayTick();
    PlaySeries(900);
    ASSERT_TRUE(game().spawnedStickmen) << "the held shield blocks every weapon";

    // The next series starts on the next background, whose picture was made ready at the menu, and
    // every other picture it draws was drawn by the first.
    for (int i = 0; i < 900 && game().spawnedStickmen; ++i) PlayTick(false);
    ASSERT_FALSE(game().spawnedStickmen) << "an unblocked weapon ends the series";
    // The menu until the loss's splash has gone.
    for (int i = 0; i < 300; ++i) PlayTick();
    const std::string before = Background();
    const uint64_t rasterised = Rasterised();
    PlaySeries(10);
    EXPECT_NE(Background(), before) << "a series starts on another background";
    // The pictures of a background's size held are the ones on screen, this series' background
    // and ground: those of the series before went as these came.
    EXPECT_EQ(backend->cacheStats().largeRasters, 2u);
    for (int i = 0; i < 890; ++i) PlayTick();
    EXPECT_EQ(Rasterised(), rasterised) << "nothing was rasterised during the second series";
}

}  // namespace
}  // namespace stickguard::testing
