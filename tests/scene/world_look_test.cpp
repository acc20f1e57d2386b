// The world around the series: the background and the ground cover the whole view in every frame of
// a jump, the stickman is marked at the edge while the camera is away from him, each background has
// its own ground and sky, and the raised wall leaves with its series.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "game/scene/WorldLook.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

constexpr float kHalfWidth = 5.0f * 16.0f / 9.0f;
constexpr float kHalfHeight = 5.0f;
constexpr float kGroundTop = -4.2f;

bool Inside(const engine::DrawItem& item, float x, float y) {
    return std::abs(x - item.center.x) <= item.size.x * 0.5f &&
           std::abs(y - item.center.y) <= item.size.y * 0.5f;
}

std::string NameOf(const engine::DrawItem& item) {
    return item.object != nullptr ? item.object->name : std::string();
}

// What a point of the view shows, from the frame's world items.
struct Coverage {
    int bare = 0;       // nothing of the world, and not sky above the background picture
    int bareEarth = 0;  // below the ground's top but not covered by the ground or the earth
    std::string firstBare;
};

Coverage Cover(const engine::DrawList& frame) {
    Coverage result;
    const float cx = frame.cameraPosition.x;
    const float cy = frame.cameraPosition.y;
    float backgroundTop = -1e9f;
    for (const engine::DrawItem& item : frame.items) {
        if (item.space == engine::DrawSpace::World && NameOf(item) == "background")
            backgroundTop = std::max(backgroundTop, item.center.y + item.size.y * 0.5f);
    }
    constexpr int kColumns = 48;
    constexpr int kRows = 27;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float x =
                cx - kHalfWidth + (static_cast<float>(column) + 0.5f) * 2.0f * kHalfWidth / kColumns;
            const float y = cy - kHalfHeight + (static_cast<float>(row) + 0.5f) * 2.0f * kHalfHeight / kRows;
            bool picture = false;
            bool ground = false;
            for (const engine::DrawItem& item : frame.items) {
                if (item.space != engine::DrawSpace::World || !Inside(item, x, y)) continue;
                const std::string name = NameOf(item);
                picture = picture || name == "background";
                ground = ground || name == "groundTile" || name == "groundEarth";
            }
            if (y < kGroundTop && !ground) ++result.bareEarth;
            // Above the picture the camera's background colour is the picture's own sky.
            if (!picture && !ground && y <= backgroundTop) {
                if (result.bare == 0) result.firstBare = std::to_string(x) + "," + std::to_string(y);
                ++result.bare;
            }
        }
    }
    return result;
}

bool MarkerDrawn(const engine::DrawList& frame, float& x, float& y) {
    for (const engine::DrawItem& item : frame.items) {
        if (NameOf(item) == "stickmanMarker") {
            x = item.center.x;
            y = item.center.y;
            return true;
        }
    }
    return false;
}

class WorldLook : public GameFixture {
  protected:
    // Starts a series on the next background and lets its first weapon make the given jump.
    void StartJump(int jump) {
        StartSeries();
        Weapon* weapon = FlyingWeaponComponent();
        ASSERT_NE(weapon, nullptr);
        weapon->teleport = jump;
    }
};

struct JumpCase {
    const char* name;
    int teleport;
};

class WorldLookJumps : public WorldLook, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(WorldLookJumps, EveryFrameIsCoveredAndTheStickmanIsMarkedWhileOffScreen) {
    StartJump(GetParam().teleport);
    engine::Ref<engine::GameObject> stickman = game().spawnedStickmen;
    const engine::Vec3 at = stickman->transform.position;
    engine::DrawList frame;
    int jumpedFrames = 0;
    int markedFrames = 0;
    for (int tick = 0; tick < 400 && stickman; ++tick) {
        session->Tick();
        if (!stickman) break;
        engine::BuildDrawList(scene(), frame);
        const Coverage coverage = Cover(frame);
        EXPECT_EQ(coverage.bare, 0) << "tick " << tick << ": bare at " << coverage.firstBare << ", camera at "
                                    << frame.cameraPosition.x << "," << frame.cameraPosition.y;
        EXPECT_EQ(coverage.bareEarth, 0) << "tick " << tick;
        if (frame.cameraPosition.x != 0.0f || frame.cameraPosition.y != 0.0f) ++jumpedFrames;

        const bool offScreen = std::abs(at.x - frame.cameraPosition.x) > kHalfWidth ||
                               std::abs(at.y - frame.cameraPosition.y) > kHalfHeight;
        float mx = 0.0f, my = 0.0f;
        const bool marked = MarkerDrawn(frame, mx, my);
        EXPECT_EQ(marked, offScreen) << "tick " << tick;
        if (marked) {
            ++markedFrames;
            // On screen, near the edge on his side.
            EXPECT_LE(std::abs(mx - frame.cameraPosition.x), kHalfWidth);
            EXPECT_LE(std::abs(my - frame.cameraPosition.y), kHalfHeight);
            const bool nearSide = std::abs(mx - frame.cameraPosition.x) > kHalfWidth - 1.5f ||
                                  std::abs(my - frame.cameraPosition.y) > kHalfHeight - 1.5f;
            EXPECT_TRUE(nearSide) << "tick " << tick << ": marker at " << mx << "," << my;
        }
    }
    EXPECT_FALSE(stickman) << "the weapon should have ended the series";
    EXPECT_GT(jumpedFrames, 20);
    EXPECT_GT(markedFrames, 5);
}

INSTANTIATE_TEST_SUITE_P(Jumps, WorldLookJumps,
                         ::testing::Values(JumpCase{"behind", 1}, JumpCase{"fromTheSky", 2}),
                         [](const auto& jump) { return std::string(jump.param.name); });

TEST_F(WorldLook, EachBackgroundHasItsGroundAndSky) {
    struct Look {
        const char* background;
        const char* ground;
        const char* sky;
    };
    const Look looks[] = {{"bg_meadow", "ground_meadow", "#6fb6f7"},
                          {"bg_desert", "ground_desert", "#3c2a5a"},
                          {"bg_city", "ground_city", "#121a3e"},
                          {"bg_peaks", "ground_peaks", "#9fc2ec"}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.background);
        StartSeries();
        session->Tick();
        EXPECT_EQ(game().actualBackground[0]->sprite, look.background);
        for (const auto& child : Find("ground")->children()) {
            if (child->name != "groundTile") continue;
            EXPECT_EQ(child->GetComponent<engine::SpriteRenderer>()->sprite, look.ground);
        }
        EXPECT_EQ(scene().camera().backgroundColor, engine::Color::Hex(look.sky));
        engine::DrawList frame;
        engine::BuildDrawList(scene(), frame);
        EXPECT_EQ(frame.clearColor, engine::Color::Hex(look.sky));
        // Let the weapon through to end the series; the next starts on the next background.
        ASSERT_TRUE(TickUntil([&] { return Active("startButton"); }, 600));
    }
}

TEST_F(WorldLook, TheRaisedWallLeavesWithItsSeries) {
    engine::GameObject* wallBody = Find("wallBody");
    ASSERT_NE(wallBody, nullptr);
    auto* picture = wallBody->GetComponent<engine::SpriteRenderer>();
    EXPECT_FALSE(picture->visible);

    session->random().Push(3);  // this series raises the wall
    ASSERT_TRUE(Press("startButton"));
    session->Tick();
    EXPECT_TRUE(picture->visible);
    ASSERT_TRUE(TickUntil([&] { return game().stickmenOnGround; }, 240));
    const float standing = wallBody->transform.position.y;

    ASSERT_TRUE(TickUntil([&] { return Active("startButton"); }, 900));
    // The collider stays as the series left it; only the picture goes, sinking into the ground.
    EXPECT_TRUE(game().wall->enabled());
    session->Tick();
    EXPECT_LT(wallBody->transform.position.y, standing);
    ASSERT_TRUE(TickUntil([&] { return !picture->visible; }, 60));

    // A series without the wall does not bring it back; one with it does.
    StartSeries();
    session->Tick();
    EXPECT_FALSE(picture->visible);
}

}  // namespace
}  // namespace stickguard::testing
