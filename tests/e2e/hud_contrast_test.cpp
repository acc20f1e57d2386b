// Every text of the main screen's HUD against what is drawn behind it, on the rendered screen of
// each of the four backgrounds: the money, the gains, the level and the experience, the series
// multiplier, the level-up label, a floating pay text, the escape toast and the series summary.
// For each label the screen is drawn twice, once with the label's glyphs made invisible, so that
// the pixels that differ are the label's ink and the second picture is what lies behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "game/main/HudFeedback.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t argb) {
    return 0.2126 * Linear((argb >> 16) & 0xFF) + 0.7152 * Linear((argb >> 8) & 0xFF) +
           0.0722 * Linear(argb & 0xFF);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int Difference(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

struct Measure {
    int inkPixels = 0;
    double contrast = 0.0;  // of the ink against nearly the worst pixel behind it
};

// The label's ink is where the two pictures differ; its colour is that of the pixels that differ
// most (the cores of the glyphs, not their soft edges or shadow). What lies behind it is the
// second picture over the ink's bounding box; the contrast is taken against its worst 2 %.
Measure MeasureInk(const engine::Picture& with, const engine::Picture& without) {
    struct Ink {
        int difference;
        double luminance;
    };
    std::vector<Ink> ink;
    int left = with.width, right = -1, top = with.height, bottom = -1;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const int d = Difference(with.At(x, y), without.At(x, y));
            if (d <= 60) continue;
            ink.push_back({d, Luminance(with.At(x, y))});
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Measure measure;
    measure.inkPixels = static_cast<int>(ink.size());
    if (ink.empty()) return measure;
    std::sort(ink.begin(), ink.end(), [](const Ink& a, const Ink& b) { return a.difference > b.difference; });
    const size_t cores = std::max<size_t>(1, ink.size() / 4);
    double text = 0.0;
    for (size_t i = 0; i < cores; ++i) text += ink[i].luminance;
    text /= static_cast<double>(cores);
    std::vector<double> behind;
    for (int y = std::max(0, top - 4); y <= std::min(with.height - 1, bottom + 4); ++y) {
        for (int x = std::max(0, left - 4); x <= std::min(with.width - 1, right + 4); ++x)
            behind.push_back(Contrast(text, Luminance(without.At(x, y))));
    }
    std::sort(behind.begin(), behind.end());
    measure.contrast = behind[behind.size() / 50];
    return measure;
}

class HudContrast : public GameFixture {
  protected:
    engine::Picture Render(const std::string& name) {
        engine::DrawList frame;
        engine::BuildDrawList(scene(), frame);
        const std::string path = (dir.path / (name + ".png")).string();
        EXPECT_TRUE(engine::RenderScreenshot(frame, path, DefaultContentDir()));
        auto picture = engine::LoadPicture(path);
        if (!picture) {
            ADD_FAILURE() << "no picture " << path;
            return {};
        }
        // Kept for a look when a directory is named (the docs' screenshots come from here).
        if (const char* keep = std::getenv("STICKGUARD_KEEP_SHOTS"); keep != nullptr && *keep != '\0')
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return *picture;
    }
};

TEST_F(HudContrast, EveryHudTextReadsOnEveryBackground) {
    // The summary is measured in a screen of its own: it covers the level-up label's place.
    const char* const hud[] = {
        "canvas/cashPanel/cashText",
        "canvas/cashPanel/idleGainText",
        "canvas/cashPanel/clickGainText",
        "canvas/levelPanel/levelLabel",
        "canvas/levelPanel/experienceLabel",
        "canvas/gainMultiplerText",
        "canvas/levelText",
        "canvas/payFeedback/payPopup",
        "canvas/exitToast/exitToastPanel",
    };
    const char* const summary[] = {
        "canvas/seriesSummary/seriesSummaryPanel/summaryTitleText",
        "canvas/seriesSummary/seriesSummaryPanel/summaryBlocksText",
        "canvas/seriesSummary/seriesSummaryPanel/summaryMoneyText",
        "canvas/seriesSummary/seriesSummaryPanel/summaryExperienceText",
        "canvas/seriesSummary/seriesSummaryPanel/summaryMultiplierText",
    };
    auto measureAll = [&](const std::string& screenName, const auto& labels) {
        const engine::Picture screen = Render(screenName);
        for (const char* path : labels) {
            SCOPED_TRACE(path);
            engine::GameObject* object = Find(path);
            // Of the reused pay popups, the one on screen.
            if (object != nullptr && object->name == "payPopup") {
                for (const auto& child : object->parent()->children())
                    if (child->activeSelf()) object = child.get();
            }
            ASSERT_NE(object, nullptr);
            auto* text = object->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr);
            const engine::Color shown = text->color;
            text->color.a = 0.0f;
            const engine::Picture behind = Render(screenName + "-without-" + object->name);
            text->color = shown;
            const Measure measure = MeasureInk(screen, behind);
            std::cout << screenName << " " << path << ": contrast " << measure.contrast << "\n";
            EXPECT_GT(measure.inkPixels, 150) << "the label draws nothing to measure";
            EXPECT_GE(measure.contrast, 4.5);
        }
    };
    const char* const backgrounds[] = {"bg_meadow", "bg_desert", "bg_city", "bg_peaks"};
    for (const char* background : backgrounds) {
        SCOPED_TRACE(background);
        StartSeries();
        ASSERT_EQ(game().actualBackground[0]->sprite, background);
        // Everything the HUD can show at once, in the middle of a series.
        record().playerCash = 123456.78;
        Find("canvas/gainMultiplerText")->SetActive(true);
        Find("canvas/gainMultiplerText")->GetComponent<engine::Text>()->SetText("2.4X");
        Find("canvas/levelText")->SetActive(true);
        // A double pay, whose "x2" is a run of its own colour.
        ReportBlock({4.0, true, 1, game().spawnedStickmen->transform.position});
        game().exitPush = 1;
        session->Tick();
        measureAll(std::string(background) + "-hud", hud);

        game().exitPush = 0;
        Find("canvas/levelText")->SetActive(false);
        engine::GameObject* card = Find("canvas/seriesSummary/seriesSummaryPanel");
        card->SetActive(true);
        for (const char* path : summary)
            Find(path)->GetComponent<engine::Text>()->SetText("Best multiplier +$1.23K");
        session->Tick();
        measureAll(std::string(background) + "-summary", summary);
        card->SetActive(false);

        // Let the weapon through; the next series starts on the next background.
        ASSERT_TRUE(TickUntil([&] { return Active("startButton"); }, 900));
    }
}

}  // namespace
}  // namespace stickguard::testing
