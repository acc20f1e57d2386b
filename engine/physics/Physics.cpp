/*
 * Keeps a Box2D world in step with the scene's objects and reports the contacts that begin.
 * Component hooks only mark an object's record as changed; the next fixed step rebuilds the marked
 * bodies, follows objects moved by code, runs the simulation, writes the result back to objects
 * with dynamic bodies and then delivers the contacts. Records and contacts refer to objects by id
 * and resolve it at each use, so an object that is gone reads as none. A velocity set while no
 * up-to-date body exists waits in the Rigidbody2D until its body is built.
 */
#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// One contact begun during a step. Delivery resolves the ids again, because a handler of an
// earlier contact may have changed what is alive.
struct ContactPair {
    BoxCollider2D* a;
    ObjectId objectA;
    BoxCollider2D* b;
    ObjectId objectB;
};

// Box2D calls this from inside Step, while the world is locked against creating or destroying
// bodies, so it only records the pair.
class Listener final : public b2ContactListener {
  public:
    std::vector<ContactPair>* pairs = nullptr;
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<BoxCollider2D*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<BoxCollider2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (a == nullptr || b == nullptr) return;
        pairs->push_back({a, a->gameObject().Id(), b, b->gameObject().Id()});
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    // The link between an object and its body. lastPosition and lastRotation hold the pose at
    // which the two last agreed; a different pose on the object means that code has moved it. The
    // body is null while the object is hidden or has nothing to simulate, and the record stays
    // until the object is gone.
    struct BodyRecord {
        ObjectId object;
        b2Body* body = nullptr;
        Vec3 lastPosition{};
        float lastRotation = 0.0f;
        bool dynamic = false;
        bool dirty = true;
    };

    explicit Impl(Vec2 gravity) : world(b2Vec2(gravity.x, gravity.y)) {
        world.SetAllowSleeping(false);
        listener.pairs = &pairs;
        world.SetContactListener(&listener);
        pairs.reserve(32);
        dispatch.reserve(32);
    }

    // The result points into `bodies`, so it is good only until a record is added or removed.
    BodyRecord* Find(ObjectId id) {
        for (auto& record : bodies) {
            if (record.object == id) return &record;
        }
        return nullptr;
    }

    // Replaces the body rather than editing it. The new one starts at rest unless a velocity is
    // pending, and a box that already touched another begins that contact anew in the next step.
    void Rebuild(BodyRecord& record) {
        if (record.body != nullptr) {
            world.DestroyBody(record.body);
            record.body = nullptr;
        }
        // Cleared before the early returns, so a hidden object is not tried again each step; its
        // next Changed call marks it again.
        record.dirty = false;
        GameObject* object = ObjectRegistry::Resolve(record.object);
        if (object == nullptr || object->IsDestroyed() || !object->activeInHierarchy()) return;

        Rigidbody2D* rigidbody = object->GetComponent<Rigidbody2D>();
        const bool rigidbodyActive = rigidbody != nullptr;
        std::vector<BoxCollider2D*>& colliders = collidersScratch;  // reused: a rebuild allocates nothing
        colliders.clear();
        for (const auto& component : object->components()) {
            if (auto* collider = dynamic_cast<BoxCollider2D*>(component.get());
                collider && collider->enabled()) {
                colliders.push_back(collider);
            }
        }
        // Colliders alone make a static body; a Rigidbody2D alone makes a body without fixtures,
        // which touches nothing.
        if (!rigidbodyActive && colliders.empty()) return;

        const Vec3 position = object->WorldPosition();
        const float rotation = object->WorldRotation();
        b2BodyDef def;
        def.position.Set(position.x, position.y);
        def.angle = rotation * kDegToRad;
        def.type = b2_staticBody;
        if (rigidbodyActive) {
            def.type = rigidbody->bodyType == BodyType::Dynamic     ? b2_dynamicBody
                       : rigidbody->bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                                    : b2_staticBody;
            def.gravityScale = rigidbody->gravityScale;
            def.fixedRotation = rigidbody->freezeRotation_;
        }
        record.body = world.CreateBody(&def);
        record.dynamic = def.type == b2_dynamicBody;
        record.lastPosition = position;
        record.lastRotation = rotation;

        const Vec2 scale = object->WorldScale();
        for (BoxCollider2D* collider : colliders) {
            b2PolygonShape box;
            // SetAsBox takes half extents: size 0.8 at scale -2 gives |-1.6| * 0.5 = 0.8. The
            // absolute value serves mirrored objects, and the minimum keeps a zero size from
            // making a degenerate polygon. The offset keeps its sign, so it is mirrored along with
            // the object.
            const float hx = std::max(0.005f, std::abs(collider->size.x * scale.x) * 0.5f);
            const float hy = std::max(0.005f, std::abs(collider->size.y * scale.y) * 0.5f);
            box.SetAsBox(hx, hy, b2Vec2(collider->offset.x * scale.x, collider->offset.y * scale.y), 0.0f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1.0f;
            fixture.friction = collider->friction;
            fixture.isSensor = collider->isTrigger;
            // BeginContact reads the collider back from here. FixedStep removes the bodies of gone
            // objects before it steps, so their fixtures no longer report contacts.
            fixture.userData.pointer = reinterpret_cast<uintptr_t>(collider);
            record.body->CreateFixture(&fixture);
        }
        // Used once, so that a later rebuild does not launch the body again. A hidden object
        // returned earlier and keeps its pending velocity.
        if (rigidbodyActive && rigidbody->hasPendingVelocity_) {
            record.body->SetLinearVelocity(
                b2Vec2(rigidbody->pendingVelocity_.x, rigidbody->pendingVelocity_.y));
            rigidbody->hasPendingVelocity_ = false;
        }
    }

    b2World world;
    Listener listener;
    std::vector<BodyRecord> bodies;
    std::vector<ContactPair> pairs;
    std::vector<ContactPair> dispatch;
    std::vector<BoxCollider2D*> collidersScratch;
};

PhysicsWorld::PhysicsWorld(Scene& scene, Vec2 gravity)
    : scene_(scene), impl_(std::make_unique<Impl>(gravity)) {}

PhysicsWorld::~PhysicsWorld() = default;

// Touches no Box2D state, so contact handlers may cause it, and several changes before a step cost
// one rebuild. A new record starts out dirty.
void PhysicsWorld::Changed(GameObject& object) {
    if (Impl::BodyRecord* record = impl_->Find(object.Id())) {
        record->dirty = true;
        return;
    }
    impl_->bodies.push_back({object.Id()});
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& impl = *impl_;
    // Bring bodies in line with the objects: rebuild changed ones, drop those of gone objects, and
    // move bodies whose objects were moved by code since the last step.
    for (size_t i = 0; i < impl.bodies.size();) {
        auto& record = impl.bodies[i];
        GameObject* object = ObjectRegistry::Resolve(record.object);
        if (object == nullptr) {
            if (record.body != nullptr) impl.world.DestroyBody(record.body);
            // The last record fills the gap and `i` stays, so the moved record is handled next.
            impl.bodies[i] = impl.bodies.back();
            impl.bodies.pop_back();
            continue;
        }
        if (record.dirty) impl.Rebuild(record);
        if (record.body != nullptr) {
            const Vec3 position = object->WorldPosition();
            const float rotation = object->WorldRotation();
            // Exact comparison works because the stored pose was read through these same calls; an
            // object nobody moved compares equal.
            if (!(position == record.lastPosition) || rotation != record.lastRotation) {
                record.body->SetTransform(b2Vec2(position.x, position.y), rotation * kDegToRad);
                record.lastPosition = position;
                record.lastRotation = rotation;
            }
        }
        ++i;
    }

    impl.pairs.clear();
    impl.world.Step(dt, 8, 3);

    for (auto& record : impl.bodies) {
        // Only dynamic bodies move their objects; for the others the object's own pose leads.
        if (record.body == nullptr || !record.dynamic) continue;
        GameObject* object = ObjectRegistry::Resolve(record.object);
        if (object == nullptr) continue;
        const b2Vec2 p = record.body->GetPosition();
        const Vec3 current = object->WorldPosition();
        object->SetWorldPosition({p.x, p.y, current.z});
        // Box2D's angle is in world terms, the transform's is relative to the parent. World 50
        // with local 20 gives a parent at 30, so a body now at 75 degrees yields local 45.
        const float parentRotation = object->WorldRotation() - object->transform.rotation;
        object->transform.rotation = record.body->GetAngle() / kDegToRad - parentRotation;
        // Read back from the object instead of copied from the body, so rounding in the conversion
        // does not look like a move by code in the next step.
        record.lastPosition = object->WorldPosition();
        record.lastRotation = object->WorldRotation();
    }

    // Contacts are dispatched after the step, never from inside Box2D's callbacks.
    impl.dispatch.swap(impl.pairs);
    // Counted before delivery, so it includes pairs that no object hears.
    lastContactCount_ = impl.dispatch.size();
    for (const ContactPair& pair : impl.dispatch) {
        GameObject* a = ObjectRegistry::Resolve(pair.objectA);
        GameObject* b = ObjectRegistry::Resolve(pair.objectB);
        if (a == nullptr || b == nullptr) continue;
        // Both sides are decided before either hears the contact: a handler that destroys or hides
        // the other object does not take the contact from it (a destroyed object lives until the end
        // of the tick). Objects gone from an earlier contact of this step hear no more.
        auto present = [](const GameObject& object) {
            return !object.IsDestroyed() && object.activeInHierarchy();
        };
        const bool toA = present(*a);
        const bool toB = present(*b);
        auto deliver = [](GameObject& self, GameObject& other) {
            // Index loop: a handler may add components to its own object.
            for (size_t i = 0; i < self.components().size(); ++i) {
                // The list is fetched anew on each pass because it may grow and reallocate; a
                // component added during delivery hears this contact too.
                self.components()[i]->OnCollisionEnter2D(Collision2D{&other});
            }
        };
        if (toA) deliver(*a, *b);
        if (toB) deliver(*b, *a);
    }
    impl.dispatch.clear();
    (void)scene_;
}

namespace {
// None when the scene has no PhysicsWorld; callers check for that, so the components also work in
// a scene without physics.
PhysicsWorld* WorldOf(Component& component) {
    return component.scene().GetSystem<PhysicsWorld>();
}
}  // namespace

void Rigidbody2D::OnEnable() {
    if (auto* world = WorldOf(*this)) world->Changed(gameObject());
}
void Rigidbody2D::OnDisable() {
    if (auto* world = WorldOf(*this)) world->Changed(gameObject());
}

// Changes the existing body in place, which keeps its linear velocity and contacts. Without a body
// the flag waits for Rebuild.
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (auto* world = WorldOf(*this)) {
        if (auto* record = world->impl_->Find(gameObject().Id()); record && record->body) {
            record->body->SetFixedRotation(freeze);
            if (freeze) record->body->SetAngularVelocity(0.0f);
        }
    }
}

Vec2 Rigidbody2D::velocity() const {
    if (auto* world = scene().GetSystem<PhysicsWorld>()) {
        if (auto* record = world->impl_->Find(gameObject().Id()); record && record->body) {
            const b2Vec2 v = record->body->GetLinearVelocity();
            return {v.x, v.y};
        }
    }
    return pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (auto* world = WorldOf(*this)) {
        // A dirty body is destroyed at the next step and would take the velocity with it, so the
        // value is left pending for its replacement.
        if (auto* record = world->impl_->Find(gameObject().Id()); record && record->body && !record->dirty) {
            record->body->SetLinearVelocity(b2Vec2(v.x, v.y));
            return;
        }
    }
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
}

void BoxCollider2D::SetEnabled(bool on) {
    // Without this check, setting the same state again would rebuild the body and lose its motion.
    if (enabled_ == on) return;
    enabled_ = on;
    if (auto* world = WorldOf(*this)) world->Changed(gameObject());
}

void BoxCollider2D::OnEnable() {
    if (auto* world = WorldOf(*this)) world->Changed(gameObject());
}
// The body goes at the next fixed step, when Rebuild finds the object hidden.
void BoxCollider2D::OnDisable() {
    if (auto* world = WorldOf(*this)) world->Changed(gameObject());
}

}  // namespace engine
