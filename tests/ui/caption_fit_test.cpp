// Every caption of the screens in content/ui fits its box in English, German and Polish, measured as
// the window measures it; and the check does report a caption that overflows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScreenLoader.h"
#include "game/main/Game.h"
#include "game/scene/CaptionCheck.h"
#include "game/scene/GameComponents.h"
#include "game/scene/GameSession.h"
#include "platform/l10n/Localization.h"

namespace stickguard {
namespace {

// The screens of content/ui alone, on a scene with the objects their `set` sections wire.
struct Screens {
    engine::Scene scene;
    platform::Localization tables;
    engine::ScreenLoader loader{scene, GameComponents(), DefaultContentDir()};

    Screens() {
        scene.CreateObject("game")->AddComponent<Game>();
        EXPECT_TRUE(tables.Load(DefaultContentDir() + "/locales"));
    }
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

TEST(CaptionFit, EveryCaptionOfTheScreensFitsInEveryLanguage) {
    Screens screens;
    screens.loader.AddFolder(DefaultContentDir() + "/ui");
    screens.loader.Build();
    ASSERT_NE(screens.scene.Find("startButtonCaption"), nullptr);  // the check saw the main screen
    const std::vector<std::string> problems = CaptionsThatDoNotFit(screens.scene, screens.tables);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(CaptionFit, ACaptionTooLongForItsBoxIsReportedPerLanguage) {
    Screens screens;
    screens.loader.AddSource("ui/test.json", R"({"nodes": [{"name": "canvas", "size": [1920, 1080],
        "components": {"Canvas": {}}, "children": [
          {"name": "narrow", "size": [60, 40], "components": {
             "Text": {"fontSize": 30, "bold": true}, "LocalizedText": {"key": "start"}}},
          {"name": "wide", "size": [400, 60], "components": {
             "Text": {"fontSize": 30, "bold": true}, "LocalizedText": {"key": "start"}}},
          {"name": "fixed", "active": false, "size": [40, 30], "components": {
             "Text": {"text": "A caption written in the file", "fontSize": 30}}}]}]})");
    screens.loader.Build();
    const std::vector<std::string> problems = CaptionsThatDoNotFit(screens.scene, screens.tables);
    ASSERT_EQ(problems.size(), 4u) << Lines(problems);
    const char* prefixes[] = {"canvas/narrow: en: \"", "canvas/narrow: de: \"", "canvas/narrow: pl: \"",
                              "canvas/fixed: all: \"A caption written in the file\" needs "};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(problems[i].substr(0, std::string(prefixes[i]).size()), prefixes[i]) << problems[i];
    }
    EXPECT_NE(problems[0].find(", its box is 60x40"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace stickguard
