// A locked card's line ("Max the Stone first") fits its box in every language, and that box stays
// clear of the card's picture and name: a German or Polish line that takes two lines must not run
// into the top of a tall stickman. Every first-form line (each item of a family named in turn) and
// the count form are laid out, on every item page.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/ObjectPath.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/TextLayout.h"
#include "game/main/GameText.h"
#include "game/shop/ShopScreen.h"
#include "platform/l10n/Localization.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

struct Box {
    engine::Vec2 center, size;
};

bool Overlap(const Box& a, const Box& b) {
    return std::abs(a.center.x - b.center.x) * 2.0f < a.size.x + b.size.x &&
           std::abs(a.center.y - b.center.y) * 2.0f < a.size.y + b.size.y;
}

class ShopCardsFit : public GameFixture {
  protected:
    std::vector<std::string> problems;

    // Where every shown object of the canvas is drawn, as the pointer and the driver's `box` see it.
    std::map<const engine::GameObject*, Box> Boxes() {
        std::map<const engine::GameObject*, Box> boxes;
        engine::WalkCanvas(*Find("canvas"),
                           [&](const engine::CanvasNode& node, engine::Vec2&, engine::Vec2&) {
                               if (node.size.x > 0.0f && node.size.y > 0.0f)
                                   boxes[node.object] = {node.center, node.size};
                           });
        return boxes;
    }

    // Checks every locked card on the shown page; returns how many there were.
    int CheckLockedCards(const std::string& language) {
        const auto boxes = Boxes();
        int locked = 0;
        for (ShopItemView* view : Find("shopPages")->GetComponentsInChildren<ShopItemView>(false)) {
            const std::string name = view->gameObject().name;
            engine::GameObject* line = view->gameObject().FindChild(name + "LockLine");
            if (line == nullptr || !line->activeInHierarchy()) continue;
            ++locked;
            const auto* text = line->GetComponent<engine::Text>();
            const std::string where = language + ": " + name + " \"" + text->text + "\"";
            if (const engine::TextFit fit = engine::FitLabel(*text); !fit.fits) {
                problems.push_back(where + " needs " + std::to_string(fit.needed.x) + "x" +
                                   std::to_string(fit.needed.y) + ", its box is " +
                                   std::to_string(fit.box.x) + "x" + std::to_string(fit.box.y));
            }
            const Box& lineBox = boxes.at(line);
            const Box& card = boxes.at(&view->gameObject());
            if (lineBox.center.y + lineBox.size.y * 0.5f > card.center.y + card.size.y * 0.5f ||
                std::abs(lineBox.center.x - card.center.x) * 2.0f + lineBox.size.x > card.size.x)
                problems.push_back(where + " leaves its card");
            for (const char* part : {"Picture", "Name"}) {
                const engine::GameObject* other = view->gameObject().FindChild(name + part);
                if (other != nullptr && boxes.contains(other) && Overlap(lineBox, boxes.at(other)))
                    problems.push_back(where + " overlaps the " + part);
            }
        }
        return locked;
    }
};

TEST_F(ShopCardsFit, TheLockLinesFitAndClearThePicturesInEveryLanguage) {
    ASSERT_TRUE(Press("shopButton"));
    for (std::string_view language : platform::Localization::knownLanguages) {
        LocalizationOf(scene()).SetLanguage(language);
        for (int family = 0; family < 5; ++family) {
            SCOPED_TRACE(std::string(language) + " page " + std::to_string(family));
            ASSERT_TRUE(Press("shopTab" + std::to_string(family)));
            std::vector<int32_t>* const families[] = {&record().throwItemUnlock, &record().stikcmanUnlock,
                                                      &record().shieldUnlock, &record().charHelmetUnlock,
                                                      &record().charWeaponUnlock};
            std::vector<int32_t>& levels = *families[family];
            const std::vector<int32_t> before = levels;
            // The first k items maxed: item k + 1 names item k, the later ones count.
            const auto views =
                Find("shopPage" + std::to_string(family))->GetComponentsInChildren<ShopItemView>(true);
            for (size_t k = 0; k + 1 < views.size(); ++k) {
                for (size_t i = 0; i < views.size(); ++i) {
                    const auto* view = views[i];
                    if (view->itemIndex < static_cast<int32_t>(levels.size()))
                        levels[static_cast<size_t>(view->itemIndex)] =
                            view->itemIndex < static_cast<int32_t>(k) ? view->maxItemLevel : 0;
                }
                record().actualItemLevel[static_cast<size_t>(family)] = static_cast<int32_t>(k);
                session->Tick();
                EXPECT_GT(CheckLockedCards(std::string(language)), 0) << k;
            }
            levels = before;
            record().actualItemLevel[static_cast<size_t>(family)] = 0;
        }
    }
    std::string joined;
    for (const std::string& line : problems) joined += line + "\n";
    EXPECT_TRUE(problems.empty()) << joined;
}

}  // namespace
}  // namespace stickguard::testing
