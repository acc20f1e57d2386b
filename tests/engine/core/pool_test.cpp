// Templates kept for reuse: a destroyed copy waits outside the tree and comes back as a new object.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/AllocationCounter.h"

namespace engine {
namespace {

// Counts its lifecycle and carries a setting that its life changes.
struct Lifecycle final : Component {
    // The counters are never set back, neither by the template nor by the reset function, so they
    // add up over the lives of a reused copy: a second life shows as 2.
    int awakes = 0;
    int starts = 0;
    int destroys = 0;
    int setting = 0;  // the template sets 7; a copy's life sets other values
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void OnDestroy() override { ++destroys; }
};

class PoolTest : public ::testing::Test {
  protected:
    // Registers two pooled templates: "spark", with a component, a changed scale and a hidden
    // child, and "carrier", a bare object to put copies under.
    PoolTest() {
        scene.RegisterTemplate("spark", [](Scene& s) {
            GameObject* root = s.CreateObject("spark");
            root->AddComponent<Lifecycle>()->setting = 7;
            root->transform.scale = {0.5f, 0.5f};
            GameObject* glow = s.CreateObject("glow", root);
            glow->transform.position = {1.0f, 2.0f, 0.0f};
            glow->SetActive(false);
            return root;
        });
        // The reset function restores only the component's own field. The transforms and the
        // child's active flag are left to the scene, which the first test checks.
        scene.KeepForReuse("spark", [](GameObject& root) { root.GetComponent<Lifecycle>()->setting = 7; });
        scene.RegisterTemplate("carrier", [](Scene& s) { return s.CreateObject("carrier"); });
        scene.KeepForReuse("carrier", {});
    }
    Scene scene;
};

TEST_F(PoolTest, ADestroyedCopyComesBackAsANewObjectWithTheTemplatesSettings) {
    GameObject* first = scene.Instantiate({"spark"}, {3.0f, 0.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    // This plain pointer is still read after the object is destroyed. That works only because
    // "spark" is pooled, so the component is kept rather than freed.
    Lifecycle* life = first->GetComponent<Lifecycle>();
    const Ref<GameObject> old(first);
    scene.Tick();
    EXPECT_EQ(life->starts, 1);
    // Its life changes what the template set.
    life->setting = 99;
    first->transform.scale = {3.0f, 3.0f};
    first->transform.rotation = 45.0f;
    first->FindChild("glow")->SetActive(true);
    first->FindChild("glow")->transform.position = {9.0f, 9.0f, 0.0f};

    // Destroy only marks the object; the tick that follows runs OnDestroy and moves the copy to
    // the pool.
    scene.Destroy(first);
    scene.Tick();
    EXPECT_EQ(life->destroys, 1);
    EXPECT_EQ(old.Get(), nullptr) << "handles to it read none once it is destroyed";
    EXPECT_EQ(scene.Find("spark"), nullptr) << "a kept copy is outside the tree";
    EXPECT_EQ(scene.KeptForReuse("spark"), 1u);

    GameObject* again = scene.Instantiate({"spark"}, {-1.0f, 0.0f, 0.0f}, 10.0f);
    // The address is the same as before, yet the old handle must go on reading none. A handle
    // therefore cannot go by the address alone.
    ASSERT_EQ(again, first) << "the kept copy is reused";
    EXPECT_EQ(scene.KeptForReuse("spark"), 0u);
    EXPECT_EQ(old.Get(), nullptr) << "the reused copy is a new object";
    EXPECT_NE(Ref<GameObject>(again).Get(), nullptr);
    EXPECT_EQ(scene.Find("spark"), again);
    // Awake has already run inside Instantiate, before any tick, while the second Start waits for
    // the next tick.
    EXPECT_EQ(life->awakes, 2);
    EXPECT_EQ(life->setting, 7);
    EXPECT_EQ(again->transform.position.x, -1.0f);
    EXPECT_EQ(again->transform.rotation, 10.0f);
    EXPECT_EQ(again->transform.scale.x, 0.5f);
    EXPECT_FALSE(again->FindChild("glow")->activeSelf());
    EXPECT_EQ(again->FindChild("glow")->transform.position.x, 1.0f);
    scene.Tick();
    EXPECT_EQ(life->starts, 2) << "Start runs again";
}

TEST_F(PoolTest, CopiesPlacedUnderAnotherGoBackToTheirOwnPools) {
    GameObject* carrier = scene.Instantiate({"carrier"}, {});
    scene.Instantiate({"spark"}, {}, 0.0f, carrier);
    scene.Tick();
    ASSERT_EQ(carrier->children().size(), 1u);
    // Only the carrier is destroyed here. The spark under it must be separated from it, or the
    // next carrier would come back with a child its template never made.
    scene.Destroy(carrier);
    scene.Tick();
    EXPECT_EQ(scene.KeptForReuse("carrier"), 1u);
    EXPECT_EQ(scene.KeptForReuse("spark"), 1u);
    GameObject* again = scene.Instantiate({"carrier"}, {});
    EXPECT_TRUE(again->children().empty()) << "the spark went back to its own pool";
}

TEST_F(PoolTest, OnceThePoolHoldsEnoughCopiesInstantiatingAndDestroyingAllocatesNothing) {
    auto cycle = [&] {
        GameObject* a = scene.Instantiate({"spark"}, {});
        GameObject* b = scene.Instantiate({"spark"}, {});
        scene.Tick();
        scene.Destroy(a);
        // At 60 ticks a second, 0.05 seconds are three ticks, so the four ticks below finish both
        // the immediate and the delayed destruction before the cycle ends.
        scene.Destroy(b, 0.05f);
        for (int i = 0; i < 4; ++i) scene.Tick();
    };
    for (int i = 0; i < 3; ++i) cycle();  // the pool and the scene's lists reach their sizes
    testsupport::StartCountingAllocations();
    for (int i = 0; i < 20; ++i) cycle();
    EXPECT_EQ(testsupport::StopCountingAllocations(), 0u);
    // Each cycle has two sparks alive at once and returns both, so the pool stays at two however
    // often it runs.
    EXPECT_EQ(scene.KeptForReuse("spark"), 2u);
}

TEST_F(PoolTest, ATemplateWithoutAPoolIsFreedAsBefore) {
    // Registered without KeepForReuse, so a destroyed copy must not be counted as kept.
    scene.RegisterTemplate("plain", [](Scene& s) { return s.CreateObject("plain"); });
    GameObject* plain = scene.Instantiate({"plain"}, {});
    scene.Destroy(plain);
    scene.Tick();
    EXPECT_EQ(scene.KeptForReuse("plain"), 0u);
    EXPECT_EQ(scene.Find("plain"), nullptr);
}

}  // namespace
}  // namespace engine
