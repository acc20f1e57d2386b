// Every text of the shop a player must read stands out from the card it is drawn on by at least
// 4.5:1, in each of its rich-text colours and in every state a card shows: locked, too dear, for
// sale, owned and equipped, and on the upgrade panels' dark card. A disabled control counts as it is
// drawn, at its disabled opacity, so a card that fades its texts is caught.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectPath.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Widgets.h"
#include "support/Contrast.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class ShopContrast : public GameFixture {
  protected:
    static constexpr double kFloor = 4.5;
    std::vector<std::string> problems;
    int disabledTexts = 0;  // texts measured on controls that cannot be used

    struct Layer {
        engine::Vec2 center, size;
        engine::Color color;
        float alpha;   // the colour's alpha times the opacity it is drawn with
        bool picture;  // its colours are not known here
    };

    // Walks the canvas in drawing order; for every label under `path`, composes the flat cards drawn
    // before it under its centre (each over the one below, down to the first opaque one) and measures
    // each of its runs, at the opacity it is drawn with, against that.
    void CheckUnder(const std::string& path) {
        engine::GameObject* root = Find(path);
        ASSERT_NE(root, nullptr) << path;
        ASSERT_TRUE(root->activeInHierarchy()) << path;
        std::vector<Layer> layers;
        auto under = [root](const engine::GameObject* object) {
            for (; object != nullptr; object = object->parent())
                if (object == root) return true;
            return false;
        };
        engine::WalkCanvas(*Find("canvas"), [&](const engine::CanvasNode& node, engine::Vec2&,
                                                engine::Vec2&) {
            if (const engine::Image* image = node.widgets.image) {
                layers.push_back({node.center, node.size, image->color, image->color.a * node.opacity,
                                  !image->sprite.empty()});
            }
            const engine::Text* label = node.widgets.text;
            if (label == nullptr || !under(node.object)) return;
            // The money plate is measured on the rendered screen (HudContrast). Every control counts
            // as it is drawn, disabled ones at their disabled opacity: the cards must be read while
            // they cannot be bought, an upgrade at its maximum and the upgrade button then too.
            if (node.object->name.starts_with("shopCash") || node.object->parent()->name == "shopCashPanel")
                return;
            if (!node.controlInteractable) ++disabledTexts;
            engine::Color behind{};
            bool known = false;
            std::vector<const Layer*> stack;
            for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
                if (!engine::BoxContains(layer->center, layer->size, node.center) || layer->alpha <= 0.004f)
                    continue;
                if (layer->picture) break;
                stack.push_back(&*layer);
                if (layer->alpha >= 0.99f) {
                    known = true;
                    break;
                }
            }
            if (!known) return;
            behind = stack.back()->color;
            for (auto layer = stack.rbegin() + 1; layer != stack.rend(); ++layer)
                behind = Over((*layer)->color, (*layer)->alpha, behind);
            for (const engine::TextRun& run : label->Runs()) {
                if (run.text.find_first_not_of(' ') == std::string::npos) continue;
                const double ratio = Contrast(Over(run.color, run.color.a * node.opacity, behind), behind);
                if (ratio < kFloor) {
                    problems.push_back(engine::ObjectPath(*node.object) + ": \"" + run.text + "\" reads at " +
                                       std::to_string(ratio) + ":1");
                }
            }
        });
    }
};

TEST_F(ShopContrast, EveryShopTextReadsAtFourAndAHalfToOne) {
    // The stone owned and equipped, the knife too dear, the rest locked; a stickman for sale; two
    // other upgrades at their maximum.
    record().playerCash = 50;
    record().throwItemUnlock[0] = 12;
    record().actualItemLevel[0] = 1;
    record().otherUpgradesUnlock[5] = 1;
    record().otherUpgradesUnlock[7] = 1;
    ASSERT_TRUE(Press("shopButton"));
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(Press("shopTab" + std::to_string(page)));
        session->Tick(2);
        CheckUnder("canvas/shopPanel");
    }
    ASSERT_TRUE(Press("shopTab0"));
    session->Tick();
    const int disabledOnPages = disabledTexts;
    EXPECT_GT(disabledOnPages, 0);     // the locked cards and the maxed upgrades were measured
    ASSERT_TRUE(Press("WeaponBuy0"));  // opens the stone's panel: its lines on the dark card, at MAX
    session->Tick();
    CheckUnder("canvas/buyAndUpgradePanel0");
    EXPECT_GT(disabledTexts, disabledOnPages);  // the upgrade button at the maximum
    ASSERT_TRUE(PressUnder("buyAndUpgradePanel0", "closeButton"));
    ASSERT_TRUE(Press("shopTab5"));
    session->Tick();
    ASSERT_TRUE(Press("OtherShop0"));  // too dear: the upgrade button is disabled
    session->Tick();
    CheckUnder("canvas/buyAndUpgradePanel5");

    std::string joined;
    for (const std::string& line : problems) joined += line + "\n";
    EXPECT_TRUE(problems.empty()) << joined;
}

}  // namespace
}  // namespace stickguard::testing
