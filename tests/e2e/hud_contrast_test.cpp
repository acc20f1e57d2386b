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
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/TextLayout.h"
#include "game/main/GameText.h"
#include "game/main/HudFeedback.h"
#include "game/ui/PanelSwitch.h"
#include "support/Contrast.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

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
            ink.push_back({d, RelativeLuminance(with.At(x, y))});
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
            behind.push_back(ContrastOfLuminances(text, RelativeLuminance(without.At(x, y))));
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

    // Renders the screen, then measures each label's ink against what lies behind it.
    template <class Labels>
    void MeasureAll(const std::string& screenName, const Labels& labels) {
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
        "overlay/exitToast/exitToastPanel",
    };
    const char* const summary[] = {
        "canvas/seriesSummary/seriesSummaryPanel/summaryTitleText",
        "canvas/seriesSummary/seriesSummaryPanel/summaryBlocksText",
        "canvas/seriesSummary/seriesSummaryPanel/summaryMoneyText",
        "canvas/seriesSummary/seriesSummaryPanel/summaryExperienceText",
        "canvas/seriesSummary/seriesSummaryPanel/summaryMultiplierText",
    };
    auto measureAll = [&](const std::string& screenName, const auto& labels) {
        MeasureAll(screenName, labels);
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

// The shop covers the main screen's money display and shows its own on the cream panel: the money
// and both gains read on their plate in every language's number format, the "/s" and "/c" units are
// drawn at a readable size next to their numbers, and the plate holds all three texts.
TEST_F(HudContrast, TheShopsMoneyDisplayReadsOnTheShopPanel) {
    const char* const shop[] = {
        "canvas/shopPanel/shopCashPanel/shopCashText",
        "canvas/shopPanel/shopCashPanel/shopIdleGainText",
        "canvas/shopPanel/shopCashPanel/shopClickGainText",
    };
    record().playerCash = 123456.78;
    record().idleGain = 1234.5;
    record().clickGain = 98765.43;
    ASSERT_TRUE(Press("shopButton"));
    for (const char* language : {"en", "de", "pl"}) {
        SCOPED_TRACE(language);
        LocalizationOf(scene()).SetLanguage(language);
        session->Tick(2);
        MeasureAll(std::string("shop-") + language, shop);

        for (const char* path : {shop[1], shop[2]}) {
            const auto* gain = Find(path)->GetComponent<engine::Text>();
            ASSERT_GE(gain->Runs().size(), 2u) << path << ": the number and its unit";
            // No run of the gains below 18 px on the 1080-line canvas; the unit at least two thirds of
            // its number.
            for (const engine::TextRun& run : gain->Runs()) {
                EXPECT_GE(run.fontSize, 18.0f) << path << " \"" << run.text << "\"";
                EXPECT_GE(run.fontSize, gain->fontSize * 2.0f / 3.0f) << path << " \"" << run.text << "\"";
            }
        }
        // The plate under all three, drawn where the layout puts them.
        engine::Vec2 plateLow{}, plateHigh{};
        bool plateDrawn = false;
        std::vector<std::pair<engine::Vec2, engine::Vec2>> texts;
        engine::WalkCanvas(*Find("canvas"), [&](const engine::CanvasNode& node, engine::Vec2&,
                                                engine::Vec2&) {
            const engine::Vec2 half{node.size.x * 0.5f, node.size.y * 0.5f};
            if (node.object->name == "shopCashBacking") {
                plateDrawn = true;
                plateLow = {node.center.x - half.x, node.center.y - half.y};
                plateHigh = {node.center.x + half.x, node.center.y + half.y};
            }
            for (const char* path : shop) {
                if (node.object == Find(path)) {
                    // A left-aligned label's ink runs from its box's left edge over its text's width.
                    float width = 0.0f;
                    for (const engine::TextRun& run : node.widgets.text->Runs())
                        width += engine::TableTextMeasurer().Width(run.text, run.fontSize, run.bold);
                    texts.push_back(
                        {{node.center.x - half.x, node.center.y - half.y},
                         {node.center.x - half.x + std::min(width, node.size.x), node.center.y + half.y}});
                }
            }
        });
        ASSERT_TRUE(plateDrawn);
        ASSERT_EQ(texts.size(), 3u);
        for (const auto& [low, high] : texts) {
            EXPECT_GE(low.x, plateLow.x);
            EXPECT_LE(high.x, plateHigh.x + 1.0f);
            EXPECT_GE(low.y, plateLow.y);
            EXPECT_LE(high.y, plateHigh.y);
        }
    }
}

// A modal panel either covers a plate of the main screen's HUD (the money, the level) or stays clear
// of it: no plate is drawn partly beside a panel's edge. Each modal panel (every child of the canvas
// with a Backdrop) is shown in turn; the plates come back, still written, when it closes.
TEST_F(HudContrast, NoHudPlateShowsBesideAModalPanel) {
    record().playerCash = 123456789.0;  // a wide money plate
    session->Tick();
    engine::GameObject* canvas = Find("canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::GameObject*> panels;
    for (const auto& child : canvas->children())
        if (child->GetComponent<Backdrop>() != nullptr) panels.push_back(child.get());
    ASSERT_GE(panels.size(), 14u);

    struct Drawn {
        bool seen = false;
        engine::Vec2 center{};
        engine::Vec2 size{};
    };
    auto overlap = [](const Drawn& a, const Drawn& b) {
        return std::abs(a.center.x - b.center.x) * 2.0f < a.size.x + b.size.x &&
               std::abs(a.center.y - b.center.y) * 2.0f < a.size.y + b.size.y;
    };
    auto drawn = [&](const std::string& name) {
        Drawn found;
        engine::WalkCanvas(*canvas, [&](const engine::CanvasNode& node, engine::Vec2&, engine::Vec2&) {
            if (found.seen || node.object->name != name || node.widgets.image == nullptr) return;
            if (node.widgets.image->color.a * node.opacity < engine::kInvisibleOpacity) return;
            found = {true, node.center, node.size};
        });
        return found;
    };
    const char* const plates[] = {"cashBacking", "levelBacking"};
    for (const char* plate : plates) ASSERT_TRUE(drawn(plate).seen) << plate;

    int covering = 0;
    for (engine::GameObject* panel : panels) {
        SCOPED_TRACE(panel->name);
        panel->SetActive(true);
        session->Tick();
        if (!panel->activeSelf()) continue;  // a panel that closes itself with nothing to show
        const Drawn shown = drawn(panel->name);
        ASSERT_TRUE(shown.seen);
        for (const char* plate : plates) {
            const Drawn box = drawn(plate);
            if (!box.seen) {
                ++covering;
                continue;
            }
            EXPECT_FALSE(overlap(box, shown)) << plate << " is drawn partly beside the panel";
        }
        panel->SetActive(false);
        session->Tick();
    }
    EXPECT_GT(covering, 0) << "no panel reaches a plate: the case is not tried";

    // The HUD kept working behind the panels: both plates are back and the money is current.
    record().playerCash = 5000.0;
    session->Tick();
    for (const char* plate : plates) EXPECT_TRUE(drawn(plate).seen) << plate;
    EXPECT_EQ(Label("canvas/cashPanel/cashText"), game().FormatCashNumber(5000.0, false));
}

}  // namespace
}  // namespace stickguard::testing
