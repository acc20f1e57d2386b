/*
 * Plays a list of timed poses on a game object. Each Update first lets a true bool parameter
 * choose the state, then adds the scaled frame time, handles the end of the state and calls its
 * pose function. SetBool therefore takes effect at the next Update, and a change of state goes
 * through Enter, which restarts the time.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Animator::SetBool(const std::string& name, bool value) {
    for (auto& entry : bools_) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    bools_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    for (const auto& entry : bools_) {
        if (entry.first == name) return entry.second;
    }
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    if (states.empty()) return {};
    const AnimationState& state = states[current_];
    const float length = state.length > 0.0f ? state.length : 0.0f;
    // A state without length reports 1, as if finished. The name points into states, so it is
    // valid only while that list is unchanged.
    return {&state.name, length, length > 0.0f ? time_ / length : 1.0f};
}

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::Enter(size_t index) {
    current_ = index;
    time_ = 0.0f;
    if (states[current_].apply) states[current_].apply(gameObject(), 0.0f);
}

void Animator::Awake() {
    if (!states.empty()) Enter(0);
}

void Animator::Update() {
    if (states.empty()) return;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!states[i].whileBool.empty() && GetBool(states[i].whileBool)) {
            // States sharing one bool form a chain: when the first has moved on to the next, the
            // bool that is still true does not throw it back.
            if (i != current_ && states[current_].whileBool != states[i].whileBool) Enter(i);
            break;
        }
    }
    time_ += scene().time().deltaTime;
    AnimationState& state = states[current_];
    if (time_ >= state.length && state.length > 0.0f) {
        if (state.loop) {
            time_ = std::fmod(time_, state.length);
        } else if (!state.next.empty()) {
            if (int next = FindState(state.next); next >= 0) {
                Enter(static_cast<size_t>(next));
                return;
            }
        } else {
            time_ = state.length;
        }
    }
    if (states[current_].apply) states[current_].apply(gameObject(), time_);
}

}  // namespace engine
