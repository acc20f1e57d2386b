#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// The outside services a scene's components use (the preference store, the text tables, the audio
// output, and whatever else the host adds), each reached by its type. The set owns none of them: the
// host that fills it (the game session) owns the objects and keeps them alive for the scene's life, and
// a test provides its own per scene. The engine knows only the types it names itself; the set stores any.
class Services {
  public:
    // Provides `service` as the T of this set (none removes it) and returns the one provided before.
    template <class T>
    T* Provide(T* service) {
        for (Entry& entry : entries_) {
            if (entry.key == KeyOf<T>()) return static_cast<T*>(std::exchange(entry.service, service));
        }
        if (service != nullptr) entries_.push_back({KeyOf<T>(), service});
        return nullptr;
    }

    // The T provided, or none.
    template <class T>
    T* Find() const {
        for (const Entry& entry : entries_) {
            if (entry.key == KeyOf<T>()) return static_cast<T*>(entry.service);
        }
        return nullptr;
    }

    // The T provided. Asking for one that nobody provided is a programmer error: throws std::logic_error.
    template <class T>
    T& Get() const {
        if (T* found = Find<T>()) return *found;
        throw std::logic_error(std::string("no service of type ") + typeid(T).name() + " in the scene");
    }

  private:
    // One address per type, compared as a pointer: components look services up every frame, and
    // comparing type_info may compare the types' names as strings.
    template <class T>
    static constexpr char typeKey = 0;
    template <class T>
    static const void* KeyOf() {
        return &typeKey<std::remove_cv_t<T>>;  // like typeid, const T is T
    }

    struct Entry {
        const void* key;
        void* service;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
