// The SDL backend without a display: screenshots through a software renderer, the window on SDL's
// offscreen driver (CTest sets SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy), and the run loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"
#include "platform/TestSupport.h"

namespace engine {
namespace {

uint32_t Argb(const char* hex) {
    const Color c = Color::Hex(hex);
    auto channel = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    return 0xFF000000u | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

bool Near(uint32_t a, uint32_t b, int tolerance = 6) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) return false;
    }
    return true;
}

// A tiny scene: a red disc in the world, a blue panel and a dark label on the canvas.
class TinyScene : public ::testing::Test {
  protected:
    TinyScene() {
        std::filesystem::create_directories(content.path / "sprites");
        testsupport::WriteFile(
            content.path / "sprites" / "dot.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
            "<circle cx=\"32\" cy=\"32\" r=\"32\" fill=\"#e5484d\"/></svg>");
        GameObject* dot = scene.CreateObject("dot");
        dot->AddComponent<SpriteRenderer>("dot", Vec2{2.0f, 2.0f}, 0);
        dot->transform.position = {3.0f, 1.0f, 0.0f};

        GameObject* canvas = scene.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = scene.CreateObject("panel", canvas);
        panel->transform.position = {-600.0f, 300.0f, 0.0f};
        panel->AddComponent<RectSize>(300.0f, 200.0f);
        Image* image = panel->AddComponent<Image>();
        image->color = Color::Hex("#2f80ed");
        image->cornerRadius = 16.0f;
        image->shadow = true;
        GameObject* label = scene.CreateObject("label", canvas);
        label->transform.position = {400.0f, -300.0f, 0.0f};
        label->AddComponent<RectSize>(600.0f, 120.0f);
        text = label->AddComponent<Text>();
        text->fontSize = 80.0f;
        text->bold = true;
        text->color = Color::Hex("#1d1d1f");
        text->SetText("Stickguard <color=yellow>$1.00</color>");
    }

    // A 640x360 window on the tiny content, without sound (and with a raster cache in that folder, if
    // given); none (with a failure) when it cannot open.
    std::unique_ptr<SdlBackend> OpenWindow(RendererChoice renderer = RendererChoice::Auto,
                                           const std::string& rasterCacheDir = {}) {
        SdlBackendOptions options;
        options.windowWidth = 640;
        options.windowHeight = 360;
        options.contentDir = content.path.string();
        options.audio = false;
        options.renderer = renderer;
        options.rasterCacheDir = rasterCacheDir;
        std::string error;
        auto backend = SdlBackend::Create(options, error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }

    // What the window shows now (empty when it cannot be read).
    Picture Capture(SdlBackend& backend, const std::string& name) {
        const std::string path = (out.path / name).string();
        EXPECT_TRUE(backend.SaveScreenshot(path));
        return LoadPicture(path).value_or(Picture{});
    }

    // Pixels that differ by more than `tolerance` in a channel (pictures of different sizes differ).
    static size_t DifferingPixels(const Picture& a, const Picture& b, int tolerance = 2) {
        EXPECT_EQ(a.argb.size(), b.argb.size());
        size_t count = 0;
        for (size_t i = 0; i < std::min(a.argb.size(), b.argb.size()); ++i)
            count += Near(a.argb[i], b.argb[i], tolerance) ? 0 : 1;
        return count;
    }

    std::string Shot(const std::string& name, ScreenshotOptions options = {}) {
        BuildDrawList(scene, frame);
        const std::string path = (out.path / name).string();
        EXPECT_TRUE(RenderScreenshot(frame, path, content.path.string(), options));
        return path;
    }

    // Presents the scene with the disc nudged to and fro, so that every call draws a frame (an
    // unchanged one is skipped, and the caches count drawn frames).
    void PresentNudged(SdlBackend& backend) {
        scene.Find("dot")->transform.position.x = (++nudges % 2 == 0) ? 3.0f : 2.9f;
        BuildDrawList(scene, frame);
        backend.Present(frame);
    }

    // Counts pixels within a canvas box whose colour is far from `background`.
    static int Differing(const Picture& picture, Vec2 center, Vec2 size, uint32_t background) {
        const Letterbox box = Letterbox::Fit(picture.width, picture.height);
        const Vec2 topLeft = box.ToOutput({center.x - size.x * 0.5f, center.y + size.y * 0.5f});
        const Vec2 bottomRight = box.ToOutput({center.x + size.x * 0.5f, center.y - size.y * 0.5f});
        int count = 0;
        for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
            for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
                if (!Near(picture.At(x, y), background, 40)) ++count;
            }
        }
        return count;
    }

    testsupport::TempDir content;
    testsupport::TempDir out;
    Scene scene;
    DrawList frame;
    Text* text = nullptr;
    int nudges = 0;
};

TEST_F(TinyScene, AScrollViewClipsWhatHangsOutOfIt) {
    // A 400 x 300 view at the centre and a red square half out of its bottom edge (at y = -150).
    GameObject* canvas = scene.Find("canvas");
    GameObject* view = scene.CreateObject("view", canvas);
    view->AddComponent<RectSize>(400.0f, 300.0f);
    view->AddComponent<ScrollView>();
    GameObject* spill = scene.CreateObject("spill", view);
    spill->transform.position = {0.0f, -150.0f, 0.0f};
    spill->AddComponent<RectSize>(200.0f, 200.0f);
    spill->AddComponent<Image>()->color = Color::Hex("#e5484d");
    scene.Awaken(view);
    const auto picture = LoadPicture(Shot("clipped.png"));
    ASSERT_TRUE(picture.has_value());
    // Canvas (x, y) is pixel (960 + x, 540 - y) at this size.
    EXPECT_TRUE(Near(picture->At(960, 640), Argb("#e5484d"))) << "inside the view";
    EXPECT_TRUE(Near(picture->At(960, 688), Argb("#e5484d"))) << "just inside its bottom edge";
    EXPECT_TRUE(Near(picture->At(960, 694), Argb("#8ec5ff"))) << "just outside it";
    EXPECT_TRUE(Near(picture->At(960, 740), Argb("#8ec5ff"))) << "well outside it";
}

TEST_F(TinyScene, AScreenshotShowsTheWorldThePanelAndTheText) {
    const std::string path = Shot("tiny.png");
    const auto picture = LoadPicture(path);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, 1920);
    ASSERT_EQ(picture->height, 1080);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    const uint32_t sky = Argb("#8ec5ff");
    EXPECT_TRUE(Near(picture->At(5, 1075), sky)) << "the clear colour where nothing is drawn";
    // World (3, 1) with 108 pixels a unit: 960 + 324, 540 - 108.
    EXPECT_TRUE(Near(picture->At(1284, 432), Argb("#e5484d"))) << std::hex << picture->At(1284, 432);
    EXPECT_TRUE(Near(picture->At(1284 + 100, 432), Argb("#e5484d"))) << "still inside the disc";
    EXPECT_TRUE(Near(picture->At(1284 + 115, 432), sky)) << "the disc is one unit (108 pixels) in radius";
    // The panel's centre, and its shadow just under its bottom edge.
    EXPECT_TRUE(Near(picture->At(360, 240), Argb("#2f80ed"))) << std::hex << picture->At(360, 240);
    const uint32_t underPanel = picture->At(360, 345);
    EXPECT_FALSE(Near(underPanel, sky, 2)) << "a soft shadow under the panel";
    EXPECT_TRUE(Near(underPanel, sky, 60)) << "but only a soft one";
    // Rounded corners: the very corner pixel of the panel box is not panel blue.
    EXPECT_FALSE(Near(picture->At(211, 141), Argb("#2f80ed"), 30));
    // The label draws glyphs in ink and in yellow.
    EXPECT_GT(Differing(*picture, {400.0f, -300.0f}, {600.0f, 120.0f}, sky), 2000);
    int yellow = 0;
    for (int y = 780; y < 900; ++y) {
        for (int x = 1060; x < 1660; ++x) yellow += Near(picture->At(x, y), Argb("#f5b700"), 20) ? 1 : 0;
    }
    EXPECT_GT(yellow, 200) << "the coloured run keeps its colour";
}

TEST_F(TinyScene, OtherSizesAreLetterboxedAndTextWrapsInItsBox) {
    text->SetText("a long label that cannot fit on one line of its box");
    const auto picture = LoadPicture(Shot("square.png", {800, 800}));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->At(400, 10), 0xFF000000u) << "a black bar above the canvas";
    EXPECT_EQ(picture->At(400, 790), 0xFF000000u) << "and one below";
    EXPECT_TRUE(Near(picture->At(400, 400), Argb("#8ec5ff")));
    // Wrapped, the text reaches above and below its one-line box.
    const uint32_t sky = Argb("#8ec5ff");
    EXPECT_GT(Differing(*picture, {400.0f, -300.0f + 100.0f}, {600.0f, 60.0f}, sky) +
                  Differing(*picture, {400.0f, -300.0f - 100.0f}, {600.0f, 60.0f}, sky),
              50);
}

TEST_F(TinyScene, LetterboxBarsTakeTheCamerasColours) {
    scene.camera().letterboxColor = Color::Hex("#6fb6f7");
    scene.camera().letterboxFloorColor = Color::Hex("#6b4f3a");
    struct Case {
        int width, height;
        int barX, barY;      // a pixel in a bar beside or above the view
        int floorX, floorY;  // a pixel in the bar below it, or -1 when the shape has none
    };
    const Case cases[] = {
        {800, 800, 400, 10, 400, 790}, {1600, 400, 10, 200, -1, -1}, {400, 1000, 200, 5, 10, 995}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto picture =
            LoadPicture(Shot("bars" + std::to_string(c.width) + ".png", {c.width, c.height}));
        ASSERT_TRUE(picture.has_value());
        EXPECT_TRUE(Near(picture->At(c.barX, c.barY), Argb("#6fb6f7")))
            << std::hex << picture->At(c.barX, c.barY);
        if (c.floorX >= 0) {
            EXPECT_TRUE(Near(picture->At(c.floorX, c.floorY), Argb("#6b4f3a")))
                << std::hex << picture->At(c.floorX, c.floorY);
        }
        // The view itself keeps its own background.
        EXPECT_TRUE(Near(picture->At(c.width / 2 - 5, c.height / 2 + 5), Argb("#8ec5ff")));
    }
}

TEST_F(TinyScene, LeavingFullscreenRestoresTheWindowsSize) {
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    int width = 0, height = 0;
    backend->OutputSize(width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 360);
    backend->SetFullscreen(true);
    backend->PumpEvents(scene);
    EXPECT_TRUE(backend->fullscreen());
    backend->SetFullscreen(false);
    backend->PumpEvents(scene);
    EXPECT_FALSE(backend->fullscreen());
    backend->OutputSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
}

TEST_F(TinyScene, ALabelWithASmallestSizeStaysLegibleInASmallWindow) {
    // 12 reference pixels are 4 pixels at 640x360; with a smallest size of 11 they are 11.
    text->SetText("Stickguard");
    text->fontSize = 12.0f;
    auto inkRows = [&](const std::string& name) {
        const auto picture = LoadPicture(Shot(name, {640, 360}));
        int rows = 0;
        for (int y = 0; y < picture->height; ++y) {
            bool ink = false;
            for (int x = 320; x < 640 && !ink; ++x) ink = Near(picture->At(x, y), Argb("#1d1d1f"), 60);
            rows += ink ? 1 : 0;
        }
        return rows;
    };
    const int plain = inkRows("plain.png");
    text->minPixelSize = 11.0f;
    const int floored = inkRows("floored.png");
    EXPECT_LE(plain, 5);
    EXPECT_GE(floored, 8);
}

TEST_F(TinyScene, AMissingOrBadlyNamedSpriteIsLoggedOnceAndTheRestIsDrawn) {
    GameObject* ghost = scene.CreateObject("ghost");
    ghost->AddComponent<SpriteRenderer>("no_such_picture", Vec2{1.0f, 1.0f}, 0);
    GameObject* escape = scene.CreateObject("escape");
    escape->AddComponent<SpriteRenderer>("../../etc/passwd", Vec2{1.0f, 1.0f}, 0);
    testsupport::LogCapture log;
    const auto picture = LoadPicture(Shot("missing.png"));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(log.Count("no_such_picture"), 1u);
    EXPECT_EQ(log.Count("not a valid sprite name"), 1u);
    EXPECT_TRUE(Near(picture->At(1284, 432), Argb("#e5484d")));
}

TEST_F(TinyScene, AScreenshotThatCannotBeWrittenFailsAndLeavesNothingBehind) {
    BuildDrawList(scene, frame);
    testsupport::LogCapture log;
    const std::string path = (out.path / "no_such_dir" / "shot.png").string();
    EXPECT_FALSE(RenderScreenshot(frame, path, content.path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_GE(log.Count("screenshot"), 1u);
}

TEST_F(TinyScene, TheWindowSkipsUnchangedFramesAndKeepsItsTexturesCached) {
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    int width = 0, height = 0;
    backend->OutputSize(width, height);
    EXPECT_EQ(width, 640);

    BuildDrawList(scene, frame);
    backend->Present(frame);
    backend->Present(frame);
    BuildDrawList(scene, frame);
    backend->Present(frame);
    EXPECT_EQ(backend->presentedFrames(), 1u);
    EXPECT_EQ(backend->skippedFrames(), 2u);
    const auto cached = backend->cacheStats();
    EXPECT_EQ(cached.rasterisations, 1u);
    EXPECT_EQ(cached.textTextures, 1u);

    // A move changes the frame but not the textures.
    scene.Find("dot")->transform.position.x = -2.0f;
    BuildDrawList(scene, frame);
    backend->Present(frame);
    EXPECT_EQ(backend->presentedFrames(), 2u);
    EXPECT_EQ(backend->cacheStats().rasterisations, 1u);
    EXPECT_EQ(backend->cacheStats().textTextures, 1u);
    // New text: one more rendering; the same text again: none.
    text->SetText("changed");
    BuildDrawList(scene, frame);
    backend->Present(frame);
    BuildDrawList(scene, frame);
    backend->Present(frame);
    EXPECT_EQ(backend->presentedFrames(), 3u);
    EXPECT_EQ(backend->cacheStats().textTextures, 2u);

    const std::string path = (out.path / "window.png").string();
    ASSERT_TRUE(backend->SaveScreenshot(path));
    const auto picture = LoadPicture(path);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 640);
    // World (-2, 1) at 36 pixels a unit in a 640x360 window.
    EXPECT_TRUE(Near(picture->At(320 - 72, 180 - 36), Argb("#e5484d"))) << std::hex << picture->At(248, 144);
    EXPECT_FALSE(backend->QuitRequested());
    EXPECT_FALSE(backend->Suspended());
}

TEST_F(TinyScene, ARedrawOfOnlyTheChangedPartsGivesThePictureAFullRedrawGives) {
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    auto present = [&] {
        BuildDrawList(scene, frame);
        backend->Present(frame);
    };
    auto capture = [&](const std::string& name) { return Capture(*backend, name); };
    auto expectSame = [&](const Picture& a, const Picture& b) { EXPECT_EQ(DifferingPixels(a, b), 0u); };
    present();
    EXPECT_EQ(backend->partialFrames(), 0u) << "the first frame is drawn in full";

    // The disc moves a little: only around it is drawn again.
    scene.Find("dot")->transform.position.x = 2.5f;
    present();
    EXPECT_EQ(backend->partialFrames(), 1u);
    EXPECT_LT(backend->lastRedrawShare(), 0.2);
    const Picture partly = capture("partly.png");
    backend->Invalidate();
    present();
    EXPECT_EQ(backend->partialFrames(), 1u);
    EXPECT_DOUBLE_EQ(backend->lastRedrawShare(), 1.0);
    expectSame(partly, capture("fully.png"));

    // A label that changes, over the panel's shadow and the sky.
    text->SetText("$2.00");
    present();
    EXPECT_EQ(backend->partialFrames(), 2u);
    const Picture label = capture("label.png");
    backend->Invalidate();
    present();
    expectSame(label, capture("label-full.png"));

    // Two discs swap which is on top: no item changed its look, but what covers what did, so the
    // whole frame is drawn again.
    GameObject* other = scene.CreateObject("other");
    other->AddComponent<SpriteRenderer>("dot", Vec2{2.0f, 2.0f}, 1)->color = Color::Hex("#2f80ed");
    other->transform.position = {3.5f, 1.0f, 0.0f};
    present();
    const uint64_t partialBefore = backend->partialFrames();
    scene.Find("dot")->GetComponent<SpriteRenderer>()->sortingOrder = 2;
    present();
    EXPECT_EQ(backend->partialFrames(), partialBefore);
    EXPECT_DOUBLE_EQ(backend->lastRedrawShare(), 1.0);
    const Picture swapped = capture("swapped.png");
    // World (3, 1), where the discs overlap: the red one is on top now.
    EXPECT_TRUE(Near(swapped.At(320 + 108, 180 - 36), Argb("#e5484d"))) << std::hex << swapped.At(428, 144);
}

// A disc moving over an opaque picture (a background): a region within the picture is not cleared
// before it is redrawn, one reaching past its edge is, and either way the window shows what a full
// redraw gives.
TEST_F(TinyScene, RegionsOverAnOpaquePictureGiveThePictureAFullRedrawGives) {
    testsupport::WriteFile(content.path / "sprites" / "wall.svg",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                           "viewBox=\"0 0 64 64\"><rect width=\"64\" height=\"64\" fill=\"#3a7d44\"/></svg>");
    GameObject* wall = scene.CreateObject("wall");
    wall->AddComponent<SpriteRenderer>("wall", Vec2{4.0f, 4.0f}, -1);
    wall->transform.position = {3.0f, 1.0f, 0.0f};
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    auto present = [&] {
        BuildDrawList(scene, frame);
        backend->Present(frame);
    };
    present();
    // Within the wall, across its right edge, then back within it.
    for (const float x : {2.6f, 2.2f, 4.2f, 4.9f, 3.4f}) {
        scene.Find("dot")->transform.position.x = x;
        present();
        const uint64_t partial = backend->partialFrames();
        const Picture partly = Capture(*backend, "partly.png");
        backend->Invalidate();
        present();
        EXPECT_EQ(DifferingPixels(partly, Capture(*backend, "fully.png")), 0u) << x;
        EXPECT_EQ(backend->partialFrames(), partial);
    }
    EXPECT_GE(backend->partialFrames(), 5u);
    // The wall's middle, beside the disc, is the wall's green.
    const Picture last = Capture(*backend, "last.png");
    EXPECT_TRUE(Near(last.At(320 + 108 - 54, 180 - 36 + 54), Argb("#3a7d44")));
}

// A camera that moves shifts what stands in the world and leaves a layer that moves along with it
// where it is on screen: only the first is drawn again, and the picture is the one a full redraw
// gives, on either renderer.
TEST_F(TinyScene, AMovingCameraRedrawsOnlyWhatMovesOnScreen) {
    GameObject* far = scene.CreateObject("far");
    auto* layer = far->AddComponent<SpriteRenderer>("dot", Vec2{3.0f, 3.0f}, -5);
    layer->color = Color::Hex("#2f80ed");
    layer->parallax = {1.0f, 0.5f};
    far->transform.position = {-4.0f, -1.0f, 0.0f};
    for (RendererChoice choice : {RendererChoice::Software, RendererChoice::Gpu}) {
        SCOPED_TRACE(choice == RendererChoice::Gpu ? "gpu" : "software");
        scene.camera().position = {0.0f, 0.0f, -10.0f};
        auto backend = OpenWindow(choice);
        ASSERT_NE(backend, nullptr);
        auto present = [&] {
            BuildDrawList(scene, frame);
            backend->Present(frame);
        };
        auto capture = [&](const std::string& name) { return Capture(*backend, name); };
        present();
        // The disc (72 pixels wide) is redrawn where it was and 18 pixels beside it, the layer (108
        // pixels) is not: together they would be over 8 % of the window.
        struct Move {
            const char* name;
            Vec2 by;
            double most;  // share of the window redrawn at most
        };
        for (const Move& move : {Move{"along", {0.5f, 0.0f}, 0.05}, Move{"back", {-1.0f, 0.0f}, 0.08},
                                 Move{"up", {0.0f, 0.5f}, 0.12}}) {
            SCOPED_TRACE(move.name);
            const uint64_t partialBefore = backend->partialFrames();
            scene.camera().position.x += move.by.x;
            scene.camera().position.y += move.by.y;
            present();
            EXPECT_EQ(backend->partialFrames(), partialBefore + 1);
            EXPECT_LT(backend->lastRedrawShare(), move.most);
            const Picture partly = capture("moved.png");
            backend->Invalidate();
            present();
            EXPECT_EQ(DifferingPixels(partly, capture("moved-full.png")), 0u);
        }
        // The disc is where the camera's move put it: world (3, 1) seen from (-0.5, 0.5).
        const Picture picture = capture("last.png");
        EXPECT_TRUE(Near(picture.At(320 + 126, 180 - 18), Argb("#e5484d")))
            << std::hex << picture.At(446, 162);
    }
}

// Panels and their shadows keep their strength in their pixels (a few new ones a frame) or are
// tinted from a white one: either way a translucent panel blends as its alpha says.
TEST_F(TinyScene, TranslucentPanelsAndTheirShadowsBlendAsTheirStrengthSays) {
    scene.Find("panel")->SetActive(false);
    text->SetText("");
    GameObject* canvas = scene.Find("canvas");
    // Six panels in one frame: more than are made in their own colour at once.
    const char* colours[] = {"#2f80ed", "#e5484d", "#30a46c", "#f5b700", "#8e4ec6", "#1d1d1f"};
    for (int i = 0; i < 6; ++i) {
        GameObject* panel = scene.CreateObject("plate" + std::to_string(i), canvas);
        panel->transform.position = {-750.0f + 300.0f * static_cast<float>(i), 200.0f, 0.0f};
        panel->AddComponent<RectSize>(200.0f, 200.0f);
        Image* image = panel->AddComponent<Image>();
        image->color = Color::Hex(colours[i]);
        image->color.a = 0.5f;
        image->cornerRadius = 16.0f;
    }
    // Two with shadows, at half and at full strength.
    for (float strength : {0.5f, 1.0f}) {
        GameObject* panel = scene.CreateObject("shadowed", canvas);
        panel->transform.position = {strength < 1.0f ? -750.0f : 0.0f, -250.0f, 0.0f};
        panel->AddComponent<RectSize>(200.0f, 200.0f);
        Image* image = panel->AddComponent<Image>();
        image->color = Color::Hex("#2f80ed");
        image->color.a = strength;
        image->cornerRadius = 16.0f;
        image->shadow = true;
    }

    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    BuildDrawList(scene, frame);
    backend->Present(frame);
    const std::string path = (out.path / "plates.png").string();
    ASSERT_TRUE(backend->SaveScreenshot(path));
    // Drawn again and again, they settle and get their strength in their own pixels.
    for (int i = 0; i < 30; ++i) {
        backend->Invalidate();
        backend->Present(frame);
    }
    const std::string settledPath = (out.path / "plates-settled.png").string();
    ASSERT_TRUE(backend->SaveScreenshot(settledPath));
    for (const std::string& shot : {path, settledPath}) {
        SCOPED_TRACE(shot);
        const auto picture = LoadPicture(shot);
        ASSERT_TRUE(picture.has_value());
        const Letterbox box = Letterbox::Fit(picture->width, picture->height);
        const uint32_t sky = Argb("#8ec5ff");
        auto channel = [](uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); };
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(colours[i]);
            const Vec2 centre = box.ToOutput({-750.0f + 300.0f * static_cast<float>(i), 200.0f});
            const uint32_t got = picture->At(static_cast<int>(centre.x), static_cast<int>(centre.y));
            const uint32_t colour = Argb(colours[i]);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(channel(got, shift), (channel(colour, shift) + channel(sky, shift)) / 2.0, 3.0)
                    << std::hex << got;
        }
        // Under the bottom edge, a half-strength panel's shadow darkens the sky half as much as a full
        // one's.
        auto darkening = [&](Vec2 canvasPoint) {
            const Vec2 at = box.ToOutput(canvasPoint);
            const uint32_t got = picture->At(static_cast<int>(at.x), static_cast<int>(at.y));
            return channel(sky, 16) - channel(got, 16);
        };
        const int full = darkening({0.0f, -250.0f - 100.0f - 8.0f});
        const int half = darkening({-750.0f, -250.0f - 100.0f - 8.0f});
        EXPECT_GT(full, 6);
        EXPECT_NEAR(half, full / 2.0, 2.0);
    }
}

// More new panel colours than are made in one frame: the later ones are drawn from the white panel,
// tinted, and a white panel drawn after them is white, not in the last tint.
// A large panel texture (a disc, which has no straight edge to be kept in slices) that has not been
// drawn for two seconds goes, with its shadow; a small one stays for longer. Shown again, each is
// made as it was.
TEST_F(TinyScene, ALargePanelOutOfSightGoesSoonerThanASmallOne) {
    GameObject* card = scene.CreateObject("card", scene.Find("canvas"));
    card->transform.position = {100.0f, 0.0f, 0.0f};
    card->AddComponent<RectSize>(1200.0f, 1200.0f);  // 400 x 400 pixels, taller than the window
    Image* image = card->AddComponent<Image>();
    image->color = Color::Hex("#fbf7ef");
    image->cornerRadius = 600.0f;
    image->shadow = true;
    auto backend = OpenWindow(RendererChoice::Software);
    ASSERT_NE(backend, nullptr);
    auto present = [&] { PresentNudged(*backend); };
    present();
    const Picture shown = Capture(*backend, "shown.png");
    const size_t held = backend->cacheStats().bytes;
    card->SetActive(false);
    scene.Find("panel")->SetActive(false);
    for (int i = 0; i < 200; ++i) present();
    // The top halves (the bottom ones are drawn mirrored) of the disc's 400 x 400 pixels and of its
    // shadow's, 9 pixels of blur around them, went.
    EXPECT_EQ(held - backend->cacheStats().bytes, (400u * 200u + 418u * 209u) * 4u);
    card->SetActive(true);
    scene.Find("panel")->SetActive(true);
    nudges = 0;
    present();
    EXPECT_EQ(DifferingPixels(shown, Capture(*backend, "again.png"), 0), 0u);
}

// A bar that grows is drawn from one texture as wide as it has been, with room to grow, instead of
// one per width, and looks at each width as a panel made for that width alone does.
TEST_F(TinyScene, ABarThatGrowsSharesATextureAndLooksAsItsOwnWould) {
    scene.Find("panel")->SetActive(false);
    text->SetText("");
    GameObject* bar = scene.CreateObject("bar", scene.Find("canvas"));
    bar->transform.position = {-200.2f, 250.0f, 0.0f};
    auto* size = bar->AddComponent<RectSize>(300.0f, 42.0f);  // 100 x 14 pixels in the window
    Image* image = bar->AddComponent<Image>();
    image->color = Color::Hex("#fff3b8");
    image->cornerRadius = 21.0f;
    bar->SetActive(false);
    auto backend = OpenWindow(RendererChoice::Software);
    ASSERT_NE(backend, nullptr);
    auto present = [&](SdlBackend& window) {
        BuildDrawList(scene, frame);
        window.Present(frame);
    };
    present(*backend);
    const size_t withoutBar = backend->cacheStats().bytes;
    bar->SetActive(true);
    for (int width = 300; width <= 900; width += 7) {
        size->width = static_cast<float>(width);
        present(*backend);
        if (width == 580 || width == 895) {
            SCOPED_TRACE(width);
            const Picture grown = Capture(*backend, "grown.png");
            auto own = OpenWindow(RendererChoice::Software);
            ASSERT_NE(own, nullptr);
            present(*own);
            EXPECT_EQ(DifferingPixels(grown, Capture(*own, "own.png"), 0), 0u);
        }
    }
    // 86 widths from 100 to 298 pixels: at most two textures of 320.
    EXPECT_LE(backend->cacheStats().bytes - withoutBar, 2u * 320u * 14u * 4u);
}

TEST_F(TinyScene, AWhitePanelAfterTintedOnesStaysWhite) {
    scene.Find("panel")->SetActive(false);
    text->SetText("");
    GameObject* canvas = scene.Find("canvas");
    const char* colours[] = {"#2f80ed", "#e5484d", "#30a46c", "#f5b700", "#8e4ec6", "#ebe5d9", "#ffffff"};
    for (int i = 0; i < 7; ++i) {
        GameObject* panel = scene.CreateObject("card" + std::to_string(i), canvas);
        panel->transform.position = {-780.0f + 260.0f * static_cast<float>(i), 0.0f, 0.0f};
        panel->AddComponent<RectSize>(200.0f, 200.0f);
        Image* image = panel->AddComponent<Image>();
        image->color = Color::Hex(colours[i]);
        image->cornerRadius = 16.0f;
    }
    const auto picture = LoadPicture(Shot("cards.png"));
    ASSERT_TRUE(picture.has_value());
    const Letterbox box = Letterbox::Fit(picture->width, picture->height);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(colours[i]);
        const Vec2 centre = box.ToOutput({-780.0f + 260.0f * static_cast<float>(i), 0.0f});
        const uint32_t got = picture->At(static_cast<int>(centre.x), static_cast<int>(centre.y));
        EXPECT_TRUE(Near(got, Argb(colours[i]), 2)) << std::hex << got;
    }
}

// A picture turned by a hair draws exactly as it stands, one turned by more does not.
TEST_F(TinyScene, AHairsTurnDrawsThePictureAsItStands) {
    testsupport::WriteFile(content.path / "sprites" / "bar.svg",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                           "<rect x=\"4\" y=\"4\" width=\"40\" height=\"14\" fill=\"#1d1d1f\"/></svg>");
    scene.Find("panel")->SetActive(false);
    text->SetText("");
    GameObject* dot = scene.Find("dot");
    dot->GetComponent<SpriteRenderer>()->sprite = "bar";
    auto shot = [&](float degrees, const std::string& name) {
        dot->transform.rotation = degrees;
        return LoadPicture(Shot(name)).value_or(Picture{});
    };
    const Picture upright = shot(0.0f, "upright.png");
    EXPECT_EQ(DifferingPixels(upright, shot(0.05f, "hair.png"), 0), 0u);
    EXPECT_GT(DifferingPixels(upright, shot(3.0f, "turned.png"), 0), 100u);
}

// An effect that grows threefold in two thirds of a second: spinning, it is resampled as it is drawn whatever
// its raster, and takes the ladder's coarse steps; upright, it is copied at its raster's size, a step at most
// larger than asked, and takes the fine ones.
TEST_F(TinyScene, APictureThatGrowsAsItSpinsHoldsOnlyAFewRasters) {
    scene.Find("panel")->SetActive(false);
    text->SetText("");
    auto backend = OpenWindow(RendererChoice::Software);
    ASSERT_NE(backend, nullptr);
    GameObject* dot = scene.Find("dot");
    auto ladderRasters = [&] {
        const auto stats = backend->cacheStats();
        return stats.spriteTextures - stats.exactRasters;
    };
    auto grow = [&](float degreesPerFrame) {
        const size_t before = ladderRasters();
        for (int i = 0; i <= 40; ++i) {
            const float scale = 0.5f + static_cast<float>(i) / 40.0f;
            dot->transform.scale = {scale, scale};
            dot->transform.rotation = degreesPerFrame * static_cast<float>(i + 1);
            BuildDrawList(scene, frame);
            backend->Present(frame);
        }
        return ladderRasters() - before;
    };
    // Three times larger at the end: 25 steps of 2^(1/16), 7 of 2^(1/4) (which are every fourth of
    // the fine ones: the upright growth finds those made already).
    EXPECT_LE(grow(9.0f), 8u) << "spinning";
    EXPECT_GE(grow(0.0f), 15u) << "upright";
}

// The passing sizes of an animation that has not played for a few seconds go where the raster cache
// on disk gives them back: played again, it draws from there and rasterises nothing. Without a
// raster cache they stay.
TEST_F(TinyScene, PassingSizesGoSoonWhereTheRasterCacheGivesThemBack) {
    scene.Find("panel")->SetActive(false);
    text->SetText("");
    GameObject* dot = scene.Find("dot");
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "with a raster cache" : "without one");
        auto backend = OpenWindow(RendererChoice::Software, cached ? (out.path / "rasters").string() : "");
        ASSERT_NE(backend, nullptr);
        auto present = [&](float scale) {
            dot->transform.scale = {scale, scale};
            PresentNudged(*backend);
        };
        auto ladderRasters = [&] {
            const auto stats = backend->cacheStats();
            return stats.spriteTextures - stats.exactRasters;
        };
        auto grow = [&] {
            for (int i = 0; i <= 20; ++i) present(1.0f + static_cast<float>(i) / 20.0f);
        };
        present(1.0f);
        grow();
        const size_t passing = ladderRasters();
        ASSERT_GE(passing, 10u);
        for (int i = 0; i < 400; ++i) present(2.0f);  // held at its last size
        EXPECT_EQ(ladderRasters(), cached ? 0u : passing);
        const uint64_t rasterised = backend->cacheStats().rasterisations;
        grow();
        EXPECT_EQ(backend->cacheStats().rasterisations, rasterised) << "the animation played again";
    }
}

// A picture whose box has its aspect but for the rounding of a side (a ground tile 20 units long)
// gets a raster of its very size, and tiles laid end to end leave no gap between them.
TEST_F(TinyScene, APictureInABoxOfItsAspectToAPixelGetsItsOwnSize) {
    testsupport::WriteFile(content.path / "sprites" / "tile.svg",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2160\" height=\"129.6\">"
                           "<rect width=\"2160\" height=\"129.6\" fill=\"#6b4f3a\"/></svg>");
    scene.Find("panel")->SetActive(false);
    for (int i = 0; i < 2; ++i) {
        GameObject* tile = scene.CreateObject("tile" + std::to_string(i));
        tile->AddComponent<SpriteRenderer>("tile", Vec2{8.0f, 0.48f}, 0);
        tile->transform.position = {-4.0f + 8.0f * static_cast<float>(i), -2.0f, 0.0f};
    }
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    BuildDrawList(scene, frame);
    backend->Present(frame);
    // The disc and the tile: 288 x 17.28 pixels is the picture's aspect to a pixel.
    EXPECT_EQ(backend->cacheStats().exactRasters, 2u);
    const std::string path = (out.path / "tiles.png").string();
    ASSERT_TRUE(backend->SaveScreenshot(path));
    const auto picture = LoadPicture(path);
    ASSERT_TRUE(picture.has_value());
    // World y -2 is pixel row 252; the seam at world x 0 is pixel column 320.
    for (int x : {40, 318, 319, 320, 321, 600})
        EXPECT_TRUE(Near(picture->At(x, 252), Argb("#6b4f3a")))
            << x << ": " << std::hex << picture->At(x, 252);
}

// A label that swells for a moment and settles is rendered a few times, not once a frame, is drawn
// at each moment's size, and is back as it was once it has settled.
TEST_F(TinyScene, ALabelThatSwellsIsRenderedAFewTimesAndSettlesAsItWas) {
    text->SetText("$1,234.56");
    text->fontSize = 300.0f;  // 100 pixels in the window: sizes a percent apart tell apart
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    GameObject* label = scene.Find("label");
    label->transform.position.x = 0.0f;  // wholly in the window at any size of the swell
    auto present = [&](float scale) {
        label->transform.scale = {scale, scale};
        BuildDrawList(scene, frame);
        backend->Present(frame);
    };
    // The span of columns in the label's band whose pixels are far from the sky.
    auto inkWidth = [&](const Picture& picture) {
        int first = picture.width, last = -1;
        for (int y = 260; y < 320; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (Near(picture.At(x, y), Argb("#8ec5ff"), 40)) continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        return last - first + 1;
    };
    present(1.0f);
    const Picture resting = Capture(*backend, "resting.png");
    const size_t textsBefore = backend->cacheStats().textTextures;
    const int restingWidth = inkWidth(resting);
    ASSERT_GT(restingWidth, 50);
    constexpr int kSteps = 15;
    for (int i = 1; i < kSteps; ++i) {
        const float scale = 1.0f + 0.12f * std::sin(static_cast<float>(i) / kSteps * 3.14159265f);
        present(scale);
        if (i == kSteps / 2) {
            SCOPED_TRACE("at the height of the swell");
            EXPECT_NEAR(inkWidth(Capture(*backend, "swollen.png")), restingWidth * scale,
                        restingWidth * 0.01);
        }
    }
    EXPECT_LE(backend->cacheStats().textTextures, textsBefore + 3);
    present(1.0f);
    EXPECT_EQ(DifferingPixels(resting, Capture(*backend, "settled.png"), 0), 0u);
}

// A label's text of a moment ago never comes back (a new text is a new revision): once the label shows
// another, its rendering goes within a second. One merely out of sight for as long is still kept, and
// showing it again renders nothing.
TEST_F(TinyScene, ARenderingItsLabelHasReplacedGoesSoonAndAHiddenOneStays) {
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    auto present = [&] { PresentNudged(*backend); };
    for (int value = 0; value < 10; ++value) {
        text->SetText("$" + std::to_string(value));
        present();
    }
    EXPECT_EQ(backend->cacheStats().textTextures, 10u);
    for (int i = 0; i < 70; ++i) present();
    EXPECT_EQ(backend->cacheStats().textTextures, 1u) << "only the value shown is kept";

    const uint64_t rendered = backend->cacheStats().textRenders;
    scene.Find("label")->SetActive(false);
    for (int i = 0; i < 70; ++i) present();
    scene.Find("label")->SetActive(true);
    present();
    EXPECT_EQ(backend->cacheStats().textRenders, rendered) << "the label came back as it was";
}

TEST_F(TinyScene, ItemsLeftOutOfPartialRedrawsKeepTheirTextures) {
    auto backend = OpenWindow();
    ASSERT_NE(backend, nullptr);
    BuildDrawList(scene, frame);
    backend->Present(frame);
    ASSERT_EQ(backend->cacheStats().rasterisations, 1u);
    // Far more frames than a texture may go unused, each redrawing only the label, far from the disc.
    for (int i = 0; i < 700; ++i) {
        text->SetText("Stickguard " + std::to_string(i % 2));
        BuildDrawList(scene, frame);
        backend->Present(frame);
    }
    EXPECT_GE(backend->partialFrames(), 690u);
    backend->Invalidate();
    BuildDrawList(scene, frame);
    backend->Present(frame);
    EXPECT_EQ(backend->cacheStats().rasterisations, 1u) << "the disc stayed on screen and in the cache";
}

// With a raster cache, a second window draws its pictures without rasterising them again; a damaged
// entry is only a miss.
TEST_F(TinyScene, ASecondWindowTakesItsPicturesFromTheRasterCache) {
    const std::filesystem::path cache = out.path / "rasters";
    auto open = [&] {
        SdlBackendOptions options;
        options.windowWidth = 640;
        options.windowHeight = 360;
        options.contentDir = content.path.string();
        options.audio = false;
        options.renderer = RendererChoice::Software;
        options.rasterCacheDir = cache.string();
        std::string error;
        auto backend = SdlBackend::Create(options, error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    };
    auto shot = [&](SdlBackend& backend, const std::string& name) {
        BuildDrawList(scene, frame);
        backend.Present(frame);
        const std::string path = (out.path / name).string();
        EXPECT_TRUE(backend.SaveScreenshot(path));
        return LoadPicture(path).value_or(Picture{});
    };
    Picture first;
    {
        auto backend = open();
        ASSERT_NE(backend, nullptr);
        first = shot(*backend, "first.png");
        EXPECT_EQ(backend->cacheStats().rasterisations, 1u);
    }
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cache))
        entries += entry.path().extension() == ".raster";
    EXPECT_EQ(entries, 1u);
    {
        auto backend = open();
        ASSERT_NE(backend, nullptr);
        const Picture second = shot(*backend, "second.png");
        EXPECT_EQ(backend->cacheStats().rasterisations, 0u) << "the disc came from the cache";
        ASSERT_EQ(second.argb.size(), first.argb.size());
        EXPECT_TRUE(second.argb == first.argb) << "the very same picture";
    }
    // A cut-short entry is not used: the picture is rasterised again, and right.
    for (const auto& entry : std::filesystem::directory_iterator(cache)) {
        if (entry.path().extension() == ".raster") std::filesystem::resize_file(entry.path(), 100);
    }
    {
        auto backend = open();
        ASSERT_NE(backend, nullptr);
        const Picture third = shot(*backend, "third.png");
        EXPECT_EQ(backend->cacheStats().rasterisations, 1u);
        EXPECT_TRUE(third.argb == first.argb);
    }
}

TEST_F(TinyScene, AMirroredSpriteDrawsItsPictureMirrored) {
    // A picture that is not its own mirror: red on the left, a blue wedge pointing right.
    testsupport::WriteFile(content.path / "sprites" / "arrow.svg",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\" "
                           "viewBox=\"0 0 64 32\"><rect x=\"0\" y=\"4\" width=\"24\" height=\"24\" "
                           "fill=\"#e5484d\"/><path d=\"M28 0 L64 16 L28 32 Z\" fill=\"#2f80ed\"/></svg>");
    GameObject* plain = scene.CreateObject("plain");
    plain->AddComponent<SpriteRenderer>("arrow", Vec2{2.0f, 1.0f}, 1);
    plain->transform.position = {-4.0f, 0.0f, 0.0f};
    GameObject* mirrored = scene.CreateObject("mirrored");
    mirrored->AddComponent<SpriteRenderer>("arrow", Vec2{2.0f, 1.0f}, 1)->flipX = true;
    mirrored->transform.position = {6.0f, 0.0f, 0.0f};

    SdlBackendOptions options;
    options.windowWidth = 640;
    options.windowHeight = 360;
    options.contentDir = content.path.string();
    options.audio = false;
    options.renderer = RendererChoice::Software;
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    ASSERT_NE(backend, nullptr) << error;
    auto shot = [&](const std::string& name) {
        const std::string path = (out.path / name).string();
        EXPECT_TRUE(backend->SaveScreenshot(path));
        return LoadPicture(path).value_or(Picture{});
    };
    // The world's pixels of a sprite 72 x 36 pixels big centred on (x, y) in the 640x360 window.
    auto at = [](const Picture& picture, float x, float y, int column, int row) {
        return picture.At(320 + static_cast<int>(x * 36.0f) - 36 + column,
                          180 - static_cast<int>(y * 36.0f) - 18 + row);
    };
    // The mirrored sprite's pixels are the plain one's across its middle: all of them once the
    // mirrored sprite is drawn from a raster of its own size, all but a row or two of edge pixels before,
    // when it is scaled from a raster of another size.
    auto expectMirrored = [&](const Picture& picture, int allowedMisses) {
        ASSERT_EQ(picture.width, 640);
        int coloured = 0;
        int misses = 0;
        for (int row = 0; row < 36; ++row) {
            for (int column = 0; column < 72; ++column) {
                const uint32_t want = at(picture, -4.0f, 0.0f, 71 - column, row);
                const uint32_t got = at(picture, 6.0f, 0.0f, column, row);
                misses += !Near(got, want, 12);
                coloured += Near(got, Argb("#2f80ed"), 12);
            }
        }
        EXPECT_LE(misses, allowedMisses);
        EXPECT_GT(coloured, 200) << "the wedge is drawn";
        // The wedge points left: blue near the left edge, red near the right one.
        EXPECT_TRUE(Near(at(picture, 6.0f, 0.0f, 6, 18), Argb("#2f80ed"), 12));
        EXPECT_TRUE(Near(at(picture, 6.0f, 0.0f, 60, 18), Argb("#e5484d"), 12));
    };

    BuildDrawList(scene, frame);
    backend->Present(frame);
    const Picture first = shot("first.png");
    expectMirrored(first, 250);
    // Frames go on (the disc and the mirrored sprite move to and fro) until the mirrored size has a raster of
    // its own; drawn from it, the mirrored sprite looks as it did.
    for (int i = 0; i < 40; ++i) {
        scene.Find("dot")->transform.position.x = i % 2 == 0 ? 3.5f : 3.0f;
        mirrored->transform.position.x = i % 2 == 0 ? 5.5f : 6.0f;
        BuildDrawList(scene, frame);
        backend->Present(frame);
    }
    const Picture later = shot("later.png");
    expectMirrored(later, 0);
    int changed = 0;
    for (int row = 0; row < 36; ++row) {
        for (int column = 0; column < 72; ++column)
            changed += !Near(at(later, 6.0f, 0.0f, column, row), at(first, 6.0f, 0.0f, column, row), 12);
    }
    EXPECT_LE(changed, 250);
}

TEST(RendererChoice, SoftwareRasterisersAreToldFromGpus) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"", true},  // no GL at all
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

// The window opens on the renderer asked for; Auto with a probe command starts in software and moves
// to the GPU only when the probe names one.
TEST_F(TinyScene, TheRendererFollowsTheChoiceAndTheProbesAnswer) {
    auto open = [&](RendererChoice choice, std::vector<std::string> probe = {}) {
        SdlBackendOptions options;
        options.windowWidth = 640;
        options.windowHeight = 360;
        options.contentDir = content.path.string();
        options.audio = false;
        options.renderer = choice;
        options.glProbeCommand = std::move(probe);
        std::string error;
        auto backend = SdlBackend::Create(options, error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    };
    auto settle = [&](SdlBackend& backend) {
        // The probe's answer is read while events are pumped.
        for (int i = 0; i < 250 && backend.rendererReason().find("while") != std::string::npos; ++i) {
            backend.PumpEvents(scene);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    {
        auto backend = open(RendererChoice::Software);
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(backend->softwareRendering());
        EXPECT_EQ(backend->rendererReason(), "software: asked for");
    }
    {
        auto backend = open(RendererChoice::Gpu);
        ASSERT_NE(backend, nullptr);
        EXPECT_FALSE(backend->softwareRendering()) << backend->rendererReason();
    }
    {
        auto backend =
            open(RendererChoice::Auto, {"/bin/sh", "-c", "echo 'llvmpipe (LLVM 15.0.6, 256 bits)'"});
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(backend->softwareRendering());
        settle(*backend);
        EXPECT_TRUE(backend->softwareRendering());
        EXPECT_NE(backend->rendererReason().find("a software rasteriser"), std::string::npos)
            << backend->rendererReason();
    }
    {
        auto backend = open(RendererChoice::Auto, {"/bin/sh", "-c", "echo 'Test GPU 9000'"});
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(backend->softwareRendering()) << "the window opens at once, in software";
        BuildDrawList(scene, frame);
        backend->Present(frame);
        settle(*backend);
        EXPECT_FALSE(backend->softwareRendering());
        EXPECT_EQ(backend->rendererReason(), "gpu: the OpenGL driver is Test GPU 9000");
        // The next frame is drawn afresh by the new renderer.
        const uint64_t drawn = backend->presentedFrames();
        BuildDrawList(scene, frame);
        backend->Present(frame);
        EXPECT_EQ(backend->presentedFrames(), drawn + 1);
        const std::string path = (out.path / "gpu.png").string();
        ASSERT_TRUE(backend->SaveScreenshot(path));
        const auto picture = LoadPicture(path);
        ASSERT_TRUE(picture.has_value());
        EXPECT_TRUE(Near(picture->At(320 + 108, 180 - 36), Argb("#e5484d")))
            << std::hex << picture->At(428, 144);
    }
    {
        // A probe that answers nothing (no GL) leaves the software renderer in place.
        auto backend = open(RendererChoice::Auto, {"/bin/false"});
        ASSERT_NE(backend, nullptr);
        settle(*backend);
        EXPECT_TRUE(backend->softwareRendering());
        EXPECT_EQ(backend->rendererReason(), "software: no OpenGL driver answers");
    }
}

// Partial redraws on the GPU path (a screen texture) give the picture a full redraw gives, as they do
// on the software path (the window surface).
TEST_F(TinyScene, BothRenderersRedrawPartsExactly) {
    for (RendererChoice choice : {RendererChoice::Software, RendererChoice::Gpu}) {
        auto backend = OpenWindow(choice);
        ASSERT_NE(backend, nullptr);
        scene.Find("dot")->transform.position.x = 3.0f;
        BuildDrawList(scene, frame);
        backend->Present(frame);
        scene.Find("dot")->transform.position.x = 2.5f;
        BuildDrawList(scene, frame);
        backend->Present(frame);
        EXPECT_EQ(backend->partialFrames(), 1u);
        const Picture partly = Capture(*backend, "partly.png");
        backend->Invalidate();
        backend->Present(frame);
        EXPECT_EQ(DifferingPixels(partly, Capture(*backend, "fully.png")), 0u)
            << (choice == RendererChoice::Gpu ? "gpu" : "software");
    }
}

// A 320x180 window on the game's own content, whose sound the tests below play.
SdlBackendOptions WindowOnTheGamesContent() {
    SdlBackendOptions options;
    options.windowWidth = 320;
    options.windowHeight = 180;
    options.contentDir = STICKGUARD_SOURCE_DIR "/content";
    return options;
}

// Pumps the backend until the music asked for plays (its loop is made on a worker), five seconds at most.
void WaitForMusic(SdlBackend& backend, Scene& scene) {
    for (int i = 0; i < 500 && !backend.musicPlaying(); ++i) {
        backend.PumpEvents(scene);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(SdlAudio, TheMixerIsTheAudioOutputWhileTheBackendLives) {
    const SdlBackendOptions options = WindowOnTheGamesContent();
    std::string error;
    Scene scene;
    const AudioOutput* mixer = nullptr;
    {
        auto backend = SdlBackend::Create(options, error);
        ASSERT_NE(backend, nullptr) << error;
        mixer = backend->audio();
        scene.services().Provide<AudioOutput>(backend->audio());
        EXPECT_EQ(dynamic_cast<SilentAudioOutput*>(&AudioOutputOf(scene)), nullptr);
        ASSERT_EQ(&AudioOutputOf(scene), mixer);
        // Unknown clips are skipped quietly after one line; known ones play.
        PlayClipAtPoint(scene, {"click"}, {}, 1.0f);
        PlayClipAtPoint(scene, {"no_such_clip"}, {}, 1.0f);
        // The loop is made on a worker thread; the music starts once it is ready.
        AudioOutputOf(scene).SetMusic({"music_main"}, 0.5f);
        WaitForMusic(*backend, scene);
        EXPECT_TRUE(backend->musicPlaying());
        AudioOutputOf(scene).SetMusic({}, 0.0f);
        EXPECT_FALSE(backend->musicPlaying());
        // Asked for and dropped before it is ready: the worker's result is never played.
        AudioOutputOf(scene).SetMusic({"music_fight"}, 0.5f);
        AudioOutputOf(scene).SetMusic({}, 0.0f);
        backend->PumpEvents(scene);
        EXPECT_FALSE(backend->musicPlaying());
        // The host takes the mixer back before the backend ends.
        scene.services().Provide<AudioOutput>(nullptr);
    }
    EXPECT_NE(&AudioOutputOf(scene), mixer) << "nothing plays into a closed mixer";
}

TEST(SdlAudio, AMixerLeftClosedAtStartOpensOnceWhenAskedFor) {
    SdlBackendOptions options = WindowOnTheGamesContent();
    options.audio = false;
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(backend->audio(), nullptr);
    AudioOutput* opened = backend->OpenAudio();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(backend->audio(), opened);
    EXPECT_EQ(backend->OpenAudio(), opened) << "a second call keeps the mixer it opened";
    // It plays as one opened at start does: the loop is made on the worker and starts.
    opened->SetMusic({"music_main"}, 0.5f);
    Scene scene;
    WaitForMusic(*backend, scene);
    EXPECT_TRUE(backend->musicPlaying());
}

// A backend whose machine is scripted: counts what the loop does with it.
class ScriptedBackend final : public Backend {
  public:
    void PumpEvents(Scene&) override { ++pumps; }
    void Present(const DrawList&) override { ++presents; }
    bool QuitRequested() const override { return quitAfterPumps != 0 && pumps >= quitAfterPumps; }
    bool Suspended() const override { return suspendedWaits > 0; }
    void WaitForEvents(double) override {
        --suspendedWaits;
        ++waits;
    }
    int pumps = 0;
    int presents = 0;
    int waits = 0;
    int suspendedWaits = 0;
    int quitAfterPumps = 0;
};

struct Counter final : Component {
    int updates = 0;
    int quitAt = 0;
    bool quitSent = false;
    void Update() override {
        if (++updates == quitAt) scene().RequestQuit();
    }
    void OnApplicationQuit() override { quitSent = true; }
};

TEST(RunLoop, TicksAtSixtyHertzUntilAskedToStopAndLeavesTheQuitNotificationToTheCaller) {
    Scene scene;
    GameObject* object = scene.CreateObject("counter");
    Counter* counter = object->AddComponent<Counter>();
    counter->quitAt = 12;
    scene.Awaken(object);
    ScriptedBackend backend;
    const RunLoopStats stats = RunLoop(scene, backend);
    EXPECT_EQ(stats.ticks, 12u);
    EXPECT_EQ(counter->updates, 12);
    EXPECT_FALSE(counter->quitSent) << "the caller sends the quit notification";
    EXPECT_GE(backend.presents, 1);
    EXPECT_LE(backend.presents, 12);
    EXPECT_GE(stats.firstPresentSeconds, 0.0);

    ScriptedBackend closing;
    closing.quitAfterPumps = 3;
    Scene other;
    EXPECT_EQ(RunLoop(other, closing).ticks, 2u)
        << "a close seen by the third pump ends the loop before its tick";
}

TEST(RunLoop, RunsNoTicksWhileTheBackendIsSuspended) {
    Scene scene;
    ScriptedBackend backend;
    backend.suspendedWaits = 3;
    RunLoopOptions options;
    options.maxTicks = 5;
    const RunLoopStats stats = RunLoop(scene, backend, options);
    EXPECT_EQ(backend.waits, 3);
    EXPECT_EQ(stats.ticks, 5u);
    EXPECT_EQ(scene.time().frameCount, 5u);
}

// A machine with no events at all: waiting for one takes the whole time asked for.
class QuietBackend final : public Backend {
  public:
    void PumpEvents(Scene&) override { ++pumps; }
    void Present(const DrawList&) override { ++presents; }
    void WaitForEvents(double seconds) override {
        ++waits;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    int pumps = 0;
    int presents = 0;
    int waits = 0;
};

// Keeps time in every way the engine offers: a repeating invocation, a routine in real time, one in
// scaled time and a timed destruction.
struct Timekeeper final : Component {
    int invokes = 0;
    int realtimeRuns = 0;
    int scaledRuns = 0;
    int updates = 0;
    void Start() override {
        InvokeRepeating([this] { ++invokes; }, 0.0f, 0.5f);
        StartCoroutine(RealtimeLoop());
        StartCoroutine(ScaledLoop());
    }
    void Update() override { ++updates; }
    Routine RealtimeLoop() {
        for (;;) {
            co_await WaitRealtime{0.3f};
            ++realtimeRuns;
        }
    }
    Routine ScaledLoop() {
        for (;;) {
            co_await Wait{0.7f};
            ++scaledRuns;
        }
    }
};

TEST(RunLoop, AQuietSceneRestsAndGameTimeComesOutAsIfEveryTickHadRun) {
    auto build = [](Scene& scene) {
        GameObject* object = scene.CreateObject("timekeeper");
        Timekeeper* keeper = object->AddComponent<Timekeeper>();
        GameObject* doomed = scene.CreateObject("doomed");
        scene.Awaken(object);
        scene.Awaken(doomed);
        scene.Destroy(doomed, 1.1f);
        return keeper;
    };
    constexpr uint64_t kTicks = 100;
    Scene resting;
    Timekeeper* rested = build(resting);
    QuietBackend backend;
    RunLoopOptions options;
    options.maxTicks = kTicks;
    const RunLoopStats stats = RunLoop(resting, backend, options);

    Scene ticking;
    Timekeeper* ticked = build(ticking);
    for (uint64_t i = 0; i < kTicks; ++i) ticking.Tick();

    EXPECT_EQ(stats.ticks, kTicks);
    EXPECT_EQ(resting.time().frameCount, ticking.time().frameCount);
    EXPECT_DOUBLE_EQ(resting.time().time, ticking.time().time);
    EXPECT_DOUBLE_EQ(resting.time().realtime, ticking.time().realtime);
    EXPECT_EQ(rested->updates, static_cast<int>(kTicks));
    EXPECT_EQ(rested->invokes, ticked->invokes);
    EXPECT_EQ(rested->realtimeRuns, ticked->realtimeRuns);
    EXPECT_EQ(rested->scaledRuns, ticked->scaledRuns);
    EXPECT_GE(ticked->invokes, 4);
    EXPECT_GE(ticked->realtimeRuns, 5);
    EXPECT_GE(ticked->scaledRuns, 2);
    EXPECT_EQ(resting.Find("doomed"), nullptr);
    EXPECT_EQ(ticking.Find("doomed"), nullptr);
    // It did rest: most ticks ran in batches after a wait, and far fewer frames were built.
    EXPECT_GT(stats.rests, 3u);
    EXPECT_GT(stats.restedTicks, kTicks / 2);
    EXPECT_LT(backend.presents, static_cast<int>(kTicks / 2));
    EXPECT_EQ(backend.waits, static_cast<int>(stats.rests));
}

TEST(RunLoop, AChangingPictureNeverRests) {
    Scene scene;
    GameObject* dot = scene.CreateObject("dot");
    dot->AddComponent<SpriteRenderer>("dot", Vec2{1.0f, 1.0f}, 0);
    struct Drift final : Component {
        void Update() override { gameObject().transform.position.x += 0.01f; }
    };
    dot->AddComponent<Drift>();
    scene.Awaken(dot);
    QuietBackend backend;
    RunLoopOptions options;
    options.maxTicks = 30;
    const RunLoopStats stats = RunLoop(scene, backend, options);
    EXPECT_EQ(stats.rests, 0u);
    EXPECT_EQ(backend.waits, 0);
    EXPECT_EQ(backend.pumps, 30);
}

}  // namespace
}  // namespace engine
