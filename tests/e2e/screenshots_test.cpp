// The built game as a player's machine runs it: screenshots of the menu and of a series in flight,
// and the window on SDL's offscreen driver ending cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Math.h"
#include "engine/render/Viewport.h"
#include "run_game.h"

namespace {

using engine::Picture;
using engine::Vec2;

constexpr auto kDeadline = std::chrono::seconds(60);

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

int Distance(uint32_t a, uint32_t b) {
    return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 0) - Channel(b, 0));
}

uint32_t Argb(const char* hex) {
    const engine::Color c = engine::Color::Hex(hex);
    auto channel = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    return 0xFF000000u | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// A box in canvas reference pixels (centre, size), as the scene places its interface.
struct Region {
    Vec2 center;
    Vec2 size;
};

// Share of the pixels of the region, in a picture of that size, for which `counts(x, y)` holds.
template <class Counts>
double ShareOfRegion(const Picture& picture, Region region, Counts counts) {
    const engine::Letterbox box = engine::Letterbox::Fit(picture.width, picture.height);
    const Vec2 a =
        box.ToOutput({region.center.x - region.size.x * 0.5f, region.center.y + region.size.y * 0.5f});
    const Vec2 b =
        box.ToOutput({region.center.x + region.size.x * 0.5f, region.center.y - region.size.y * 0.5f});
    int counted = 0;
    int all = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            ++all;
            counted += counts(x, y) ? 1 : 0;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(counted) / all;
}

// Share of the region's pixels within `tolerance` of a colour.
double ShareNear(const Picture& picture, Region region, uint32_t color, int tolerance = 40) {
    return ShareOfRegion(picture, region,
                         [&](int x, int y) { return Distance(picture.At(x, y), color) <= tolerance; });
}

// Share of the region's pixels that differ between two pictures of the same size.
double ShareDiffering(const Picture& one, const Picture& two, Region region) {
    return ShareOfRegion(one, region,
                         [&](int x, int y) { return Distance(one.At(x, y), two.At(x, y)) > 24; });
}

size_t DistinctColours(const Picture& picture) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i < picture.argb.size(); i += 7) colours.insert(picture.argb[i] & 0xF0F0F0u);
    return colours.size();
}

// Where the main scene puts things (canvas reference pixels).
const Region kStartButton{{0.0f, -210.0f}, {360.0f, 110.0f}};
const Region kShieldButton{{770.0f, -340.0f}, {180.0f, 180.0f}};
const Region kStickman{{-900.0f, -350.0f}, {100.0f, 160.0f}};
const Region kMoney{{-620.0f, 465.0f}, {300.0f, 70.0f}};
const Region kUpperSky{{0.0f, 470.0f}, {1920.0f, 100.0f}};

class GameScreenshots : public ::testing::Test {
  protected:
    // Runs the game headless with the script and returns its screenshot.
    Picture Shot(const std::string& name, const std::string& script) {
        const std::filesystem::path scriptFile = dir.path / (name + ".txt");
        // A first start shows the welcome panel over the menu; the player closes it first.
        std::ofstream(scriptFile) << "press welcomePanel/closeButton\n" << script;
        const std::filesystem::path png = dir.path / (name + ".png");
        const std::filesystem::path data = dir.path / ("data-" + name);
        e2e::Process game(
            {STICKGUARD_BINARY, "--headless", "--data-dir", data.string(), "--seed", "7", "--clock",
             "1800000000", "--script", scriptFile.string(), "--screenshot", png.string()},
            dir.path);
        const e2e::Run run = game.Wait(kDeadline);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        auto picture = engine::LoadPicture(png.string());
        if (!picture) {
            ADD_FAILURE() << "no screenshot at " << png;
            return {};
        }
        return *picture;
    }

    e2e::TempDir dir;
};

// A series that is under way: the stickman has landed and a shield is up in front of him.
const char* const kSeriesInFlight =
    "draws 0\n"
    "press startButton\n"
    "tick 60\n"
    "press shieldButton\n"
    "tick 4\n";

TEST_F(GameScreenshots, TheMenuAndASeriesInFlightAreDrawnAndDifferWhereTheyShould) {
    const Picture menu = Shot("menu", "tick 30\n");
    const Picture series = Shot("series", std::string("tick 30\n") + kSeriesInFlight);
    ASSERT_EQ(menu.width, 1920);
    ASSERT_EQ(menu.height, 1080);
    ASSERT_EQ(series.width, 1920);

    // Not blank: a whole scene of colours, in both.
    EXPECT_GT(DistinctColours(menu), 40u);
    EXPECT_GT(DistinctColours(series), 40u);

    // The menu: the golden start control and the golden money, no shield control, no stickman.
    const uint32_t gold = Argb("#f5b700");
    EXPECT_GT(ShareNear(menu, kStartButton, gold), 0.4);
    EXPECT_GT(ShareNear(menu, kMoney, gold, 60), 0.05);
    EXPECT_LT(ShareNear(menu, kShieldButton, Argb("#2f80ed"), 60), 0.05);

    // The series: the start control has gone, the shield control is there, the stickman stands
    // at the left behind his shield.
    EXPECT_LT(ShareNear(series, kStartButton, gold), 0.05);
    EXPECT_GT(ShareDiffering(menu, series, kStartButton), 0.3);
    EXPECT_GT(ShareDiffering(menu, series, kShieldButton), 0.3);
    EXPECT_GT(ShareDiffering(menu, series, kStickman), 0.1);

    // The same background in both: the upper sky is nearly the same (a wind puff may pass).
    EXPECT_LT(ShareDiffering(menu, series, kUpperSky), 0.1);
    EXPECT_GT(ShareNear(series, kMoney, gold, 60), 0.05) << "the money stays on screen during a series";
}

TEST_F(GameScreenshots, TheNextSeriesShowsTheNextBackground) {
    const Picture first = Shot("first", std::string("tick 30\n") + kSeriesInFlight);
    // Let the first series end (no shield when the next weapon arrives), then start the second.
    const Picture second =
        Shot("second", std::string("tick 30\n") + kSeriesInFlight + "tick 400\n" + kSeriesInFlight);
    EXPECT_GT(ShareDiffering(first, second, kUpperSky), 0.5) << "meadow, then the desert at dusk";
}

TEST_F(GameScreenshots, AScreenshotThatCannotBeWrittenIsAFailedRun) {
    const std::filesystem::path scriptFile = dir.path / "script.txt";
    std::ofstream(scriptFile) << "tick 2\n";
    const std::filesystem::path png = dir.path / "no_such_dir" / "shot.png";
    e2e::Process game({STICKGUARD_BINARY, "--headless", "--data-dir", (dir.path / "data").string(),
                       "--script", scriptFile.string(), "--screenshot", png.string()},
                      dir.path);
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("screenshot"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(GameWindow, RunsOnTheOffscreenDriverAndEndsCleanlyOnSigterm) {
    e2e::TempDir dir;
    const std::filesystem::path data = dir.path / "data";
    e2e::Process game({STICKGUARD_BINARY, "--windowed", "--data-dir", data.string()}, dir.path,
                      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    // Wait for the first frame, then ask the game to end as a desktop session does.
    game.WaitForErr("first frame presented", kDeadline);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.Signal(SIGTERM);
    const e2e::Run run = game.Wait(kDeadline);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << "the game handles SIGTERM itself";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("first frame presented"), std::string::npos) << run.err;

    // The record was saved on the way out: a fresh headless run reads it back.
    const std::filesystem::path script = dir.path / "prefs.txt";
    std::ofstream(script) << "prefs\n";
    e2e::Process reader(
        {STICKGUARD_BINARY, "--headless", "--data-dir", data.string(), "--script", script.string()},
        dir.path);
    const e2e::Run stored = reader.Wait(kDeadline);
    EXPECT_NE(stored.out.find("actualCash\t"), std::string::npos) << "the game saved on its way out:\n"
                                                                  << stored.out;
}

}  // namespace
