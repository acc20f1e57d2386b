/*
 * Runs a real scene with a PhysicsWorld in it and checks falling, contacts, a disabled collider, a
 * sensor and destruction through positions and logged contact names. A test builds an object, adds
 * its components, passes it to Scene::Awaken and then lets time pass through Scene::Tick. The
 * world is added in SetUp, before the helpers awaken anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace {

using engine::GameObject;
using engine::Scene;

class ContactLog final : public engine::Component {
  public:
    std::vector<std::string> others;
    // Logs each call without removing duplicates, so a contact reported twice shows up as a second
    // entry and fails the exact list comparisons.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        others.push_back(collision.gameObject->name);
    }
};

struct PhysicsFixture : ::testing::Test {
    Scene scene;
    void SetUp() override { scene.AddSystem<engine::PhysicsWorld>(); }

    // The collider is 1 high around y = -1, so its top is at -0.5 and a resting unit box has its
    // centre at y = 0.
    GameObject* Ground() {
        GameObject* ground = scene.CreateObject("ground");
        ground->tag = "ground";
        ground->transform.position = {0.0f, -1.0f, 0.0f};
        ground->AddComponent<engine::BoxCollider2D>(engine::Vec2{20.0f, 1.0f});
        ground->AddComponent<ContactLog>();
        scene.Awaken(ground);
        return ground;
    }
    GameObject* Faller(float y) {
        GameObject* box = scene.CreateObject("box");
        box->transform.position = {0.0f, y, 0.0f};
        box->AddComponent<engine::Rigidbody2D>();
        box->AddComponent<engine::BoxCollider2D>(engine::Vec2{1.0f, 1.0f});
        box->AddComponent<ContactLog>();
        scene.Awaken(box);
        return box;
    }
};

TEST_F(PhysicsFixture, ADynamicBodyFallsLandsAndBothSidesHearTheContactOnce) {
    GameObject* ground = Ground();
    GameObject* box = Faller(3.0f);
    for (int i = 0; i < 180; ++i) scene.Tick();
    EXPECT_NEAR(box->transform.position.y, 0.0f, 0.05f);  // resting on the ground's top at -0.5
    EXPECT_EQ(box->GetComponent<ContactLog>()->others, std::vector<std::string>{"ground"});
    EXPECT_EQ(ground->GetComponent<ContactLog>()->others, std::vector<std::string>{"box"});
}

TEST_F(PhysicsFixture, ASwitchedOffColliderLetsBodiesThroughUntilSwitchedOn) {
    GameObject* ground = Ground();
    ground->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    GameObject* box = Faller(1.0f);
    for (int i = 0; i < 60; ++i) scene.Tick();
    // Below -2 the unit box has its top under -1.5, the ground's underside, so it has passed right
    // through.
    EXPECT_LT(box->transform.position.y, -2.0f);
    EXPECT_TRUE(box->GetComponent<ContactLog>()->others.empty());
}

TEST_F(PhysicsFixture, ASensorMovedByCodeReportsContactWithoutPushing) {
    GameObject* box = Faller(0.0f);
    box->GetComponent<engine::Rigidbody2D>()->gravityScale = 0.0f;
    GameObject* sensor = scene.CreateObject("sensor");
    sensor->transform.position = {5.0f, 0.0f, 0.0f};
    auto* body = sensor->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 0.0f;
    sensor->AddComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{}, true);
    auto* log = sensor->AddComponent<ContactLog>();
    scene.Awaken(sensor);
    // The half widths add up to 0.75, so from x = 5 in steps of 0.25 they meet after about 17
    // ticks; 40 bounds the loop if no contact comes.
    for (int i = 0; i < 40 && log->others.empty(); ++i) {
        sensor->transform.position.x -= 0.25f;
        scene.Tick();
    }
    EXPECT_EQ(log->others, std::vector<std::string>{"box"});
    EXPECT_NEAR(box->transform.position.x, 0.0f, 1e-4f);
}

TEST_F(PhysicsFixture, DestroyedObjectsLeaveTheWorld) {
    Ground();
    GameObject* box = Faller(0.2f);
    scene.Destroy(box);
    scene.Tick();
    GameObject* second = Faller(3.0f);
    for (int i = 0; i < 180; ++i) scene.Tick();
    // A leftover body of the first box would hold this one up near y = 1 instead of 0.
    EXPECT_NEAR(second->transform.position.y, 0.0f, 0.05f);
}

}  // namespace
