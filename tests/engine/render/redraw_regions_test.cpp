// Which parts of the picture a frame redraws after the last one.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/RedrawRegions.h"

namespace engine {
namespace {

struct FrameItem {
    uint64_t digest;
    PixelRect bounds;
};

struct RegionCase {
    std::string name;
    std::vector<FrameItem> before;
    std::vector<FrameItem> after;
    bool partial;                    // regions suffice
    std::vector<PixelRect> regions;  // in any order
};

const PixelRect kViewport{0, 0, 1000, 1000};

void PrintTo(const RegionCase& value, std::ostream* out) {
    *out << value.name;
}

class RedrawRegionsTable : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RedrawRegionsTable, ComparesWithTheLastFrame) {
    const RegionCase& c = GetParam();
    RedrawRegions regions;
    regions.BeginFrame();
    for (const FrameItem& item : c.before) regions.Add(item.digest, item.bounds);
    EXPECT_FALSE(regions.Compare(kViewport)) << "the first frame is drawn in full";
    regions.EndFrame();

    regions.BeginFrame();
    for (const FrameItem& item : c.after) regions.Add(item.digest, item.bounds);
    ASSERT_EQ(regions.Compare(kViewport), c.partial);
    std::vector<PixelRect> got = regions.regions();
    auto order = [](const PixelRect& a, const PixelRect& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::vector<PixelRect> want = c.regions;
    std::sort(got.begin(), got.end(), order);
    std::sort(want.begin(), want.end(), order);
    EXPECT_EQ(got, want);
    if (!c.partial) {
        EXPECT_DOUBLE_EQ(regions.share(), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedrawRegionsTable,
    ::testing::Values(
        RegionCase{"Unchanged",
                   {{1, {0, 0, 10, 10}}, {2, {50, 50, 10, 10}}},
                   {{1, {0, 0, 10, 10}}, {2, {50, 50, 10, 10}}},
                   true,
                   {}},
        // A moved item redraws where it was and where it is; the two are near, so one region.
        RegionCase{
            "MovedALittle", {{1, {100, 100, 20, 20}}}, {{7, {110, 100, 20, 20}}}, true, {{100, 100, 30, 20}}},
        RegionCase{"MovedFar",
                   {{1, {100, 100, 20, 20}}},
                   {{7, {500, 500, 20, 20}}},
                   true,
                   {{100, 100, 20, 20}, {500, 500, 20, 20}}},
        RegionCase{"Removed",
                   {{1, {0, 0, 10, 10}}, {2, {300, 300, 40, 40}}},
                   {{1, {0, 0, 10, 10}}},
                   true,
                   {{300, 300, 40, 40}}},
        RegionCase{"Added",
                   {{1, {0, 0, 10, 10}}},
                   {{1, {0, 0, 10, 10}}, {3, {600, 20, 30, 30}}},
                   true,
                   {{600, 20, 30, 30}}},
        // An item with nothing to draw adds no region.
        RegionCase{
            "AddedEmpty", {{1, {0, 0, 10, 10}}}, {{1, {0, 0, 10, 10}}, {3, {600, 20, 0, 0}}}, true, {}},
        // Two unchanged items that swap their order change what covers what.
        RegionCase{"Reordered",
                   {{1, {0, 0, 10, 10}}, {2, {5, 5, 10, 10}}},
                   {{2, {5, 5, 10, 10}}, {1, {0, 0, 10, 10}}},
                   false,
                   {}},
        // Nearly all of the picture changed: a full redraw is cheaper.
        RegionCase{"MostlyChanged", {{1, {0, 0, 1000, 960}}}, {{2, {0, 0, 1000, 960}}}, false, {}},
        // Much of it, but not nearly all: the region is drawn, and the rest kept.
        RegionCase{
            "MuchChanged", {{1, {0, 0, 1000, 800}}}, {{2, {0, 0, 1000, 800}}}, true, {{0, 0, 1000, 800}}},
        // Thirteen scattered changes become their union.
        RegionCase{"ManyRegionsBecomeOne",
                   {},
                   {{1, {0, 0, 2, 2}},
                    {2, {40, 0, 2, 2}},
                    {3, {80, 0, 2, 2}},
                    {4, {120, 0, 2, 2}},
                    {5, {160, 0, 2, 2}},
                    {6, {200, 0, 2, 2}},
                    {7, {240, 0, 2, 2}},
                    {8, {280, 0, 2, 2}},
                    {9, {320, 0, 2, 2}},
                    {10, {360, 0, 2, 2}},
                    {11, {400, 0, 2, 2}},
                    {12, {440, 0, 2, 2}},
                    {13, {480, 0, 2, 2}}},
                   true,
                   {{0, 0, 482, 2}}}),
    [](const ::testing::TestParamInfo<RegionCase>& param) { return param.param.name; });

TEST(RedrawRegions, AfterAResetTheNextFrameIsDrawnInFullAndRegionsOutsideTheViewportCountNothing) {
    RedrawRegions regions;
    regions.BeginFrame();
    regions.Add(1, {0, 0, 10, 10});
    regions.EndFrame();
    regions.Reset();
    regions.BeginFrame();
    regions.Add(1, {0, 0, 10, 10});
    EXPECT_FALSE(regions.Compare(kViewport));
    regions.EndFrame();

    // A change half outside the viewport counts only the part inside it.
    regions.BeginFrame();
    regions.Add(2, {-100, 0, 200, 100});
    ASSERT_TRUE(regions.Compare(kViewport));
    const double expected = (10.0 * 10.0 + 100.0 * 100.0 - 10.0 * 10.0) / (1000.0 * 1000.0);
    EXPECT_NEAR(regions.share(), expected, 1e-9);
}

// A touched rectangle is redrawn although none of its items changed, and only for that frame.
TEST(RedrawRegions, ATouchedRectangleIsRedrawnInTheFrameItIsTouchedIn) {
    RedrawRegions regions;
    regions.BeginFrame();
    regions.Add(1, {0, 0, 10, 10});
    regions.Add(2, {100, 100, 50, 50});
    regions.EndFrame();
    regions.BeginFrame();
    regions.Add(1, {0, 0, 10, 10});
    regions.Add(2, {100, 100, 50, 50});
    regions.Touch({100, 100, 50, 50});
    ASSERT_TRUE(regions.Compare(kViewport));
    EXPECT_EQ(regions.regions(), (std::vector<PixelRect>{{100, 100, 50, 50}}));
    regions.EndFrame();
    regions.BeginFrame();
    regions.Add(1, {0, 0, 10, 10});
    regions.Add(2, {100, 100, 50, 50});
    ASSERT_TRUE(regions.Compare(kViewport));
    EXPECT_TRUE(regions.regions().empty());
}

TEST(PixelRect, UnionAndIntersection) {
    EXPECT_EQ(Union({0, 0, 10, 10}, {20, 5, 10, 10}), (PixelRect{0, 0, 30, 15}));
    EXPECT_EQ(Union({}, {20, 5, 10, 10}), (PixelRect{20, 5, 10, 10}));
    EXPECT_EQ(Intersection({0, 0, 10, 10}, {5, 5, 10, 10}), (PixelRect{5, 5, 5, 5}));
    EXPECT_TRUE(Intersection({0, 0, 10, 10}, {10, 0, 10, 10}).empty());
}

}  // namespace
}  // namespace engine
