// The menu row: every entry that joins it from its panel's file has a place of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

using MenuRowTest = GameFixture;

// Shown or not (the fight entry and the daily prize show themselves later), no two entries of the row
// overlap: each is a round button whose box must stay clear of every other's.
TEST_F(MenuRowTest, NoTwoEntriesOverlap) {
    engine::GameObject* row = Find("canvas/buttonsPanel");
    ASSERT_NE(row, nullptr);
    struct Entry {
        std::string name;
        float left;
        float right;
        float bottom;
        float top;
    };
    std::vector<Entry> entries;
    for (const auto& child : row->children()) {
        // The fight entry is a holder whose button is its child.
        const engine::GameObject* button =
            child->GetComponent<engine::Button>() != nullptr
                ? child.get()
                : (child->children().empty() ? nullptr : child->children()[0].get());
        const auto* box = button != nullptr ? button->GetComponent<engine::RectSize>() : nullptr;
        if (box == nullptr || button->GetComponent<engine::Button>() == nullptr) continue;
        const float x =
            child->transform.position.x + (button != child.get() ? button->transform.position.x : 0.0f);
        const float y =
            child->transform.position.y + (button != child.get() ? button->transform.position.y : 0.0f);
        entries.push_back(
            {child->name, x - box->width / 2, x + box->width / 2, y - box->height / 2, y + box->height / 2});
    }
    ASSERT_GE(entries.size(), 7u);  // shop, stats, training, fight, settings, cloud, daily prize
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = i + 1; j < entries.size(); ++j) {
            // An entry may sit above another (the video offer above the daily prize).
            const bool apart = entries[i].right <= entries[j].left || entries[j].right <= entries[i].left ||
                               entries[i].top <= entries[j].bottom || entries[j].top <= entries[i].bottom;
            EXPECT_TRUE(apart) << entries[i].name << " and " << entries[j].name << " overlap";
        }
    }
}

}  // namespace
}  // namespace stickguard::testing
