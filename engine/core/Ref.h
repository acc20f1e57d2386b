#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;

// Identity of a live object: a slot in the process-wide registry plus the generation the slot had
// when the object took it. Once the object is destroyed the slot's generation moves on, so every
// stale id reads as none.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

// The slot table behind ObjectId. Single-threaded, like the rest of the engine.
class ObjectRegistry {
  public:
    static ObjectId Register(GameObject* object);
    static void Unregister(ObjectId id);
    static GameObject* Resolve(ObjectId id) {
        auto& slots = Slots();
        if (id.generation == 0 || id.index >= slots.size()) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

  private:
    struct Slot {
        GameObject* object = nullptr;
        uint32_t generation = 0;
    };
    // Inline, so that resolving a handle (many times a frame) costs no call.
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots(1);  // slot 0 stays empty so that a zero id never resolves
        return slots;
    }
    static std::vector<uint32_t>& FreeList();
};

// A weak handle to a game object or to one of its components. It reads as none once the object is
// destroyed. Components live exactly as long as their object, so a component handle is the object's
// id plus the component's address, which is valid while the id resolves.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);

    T* Get() const { return ObjectRegistry::Resolve(id_) != nullptr ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    ObjectId Id() const { return id_; }

  private:
    T* target_ = nullptr;
    ObjectId id_{};
};

}  // namespace engine
