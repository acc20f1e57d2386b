#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// One state of an animation controller. `apply` poses the object for a time into the state
// (0..length seconds). A state that does not loop moves on to `next` (a state name) when it ends,
// or holds its last pose. `whileBool` names a bool parameter: while it is true the controller jumps
// to this state (the first such state wins); when none holds, the controller stays where it is.
struct AnimationState {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::string next;
    std::string whileBool;
    std::function<void(GameObject&, float)> apply;
};

// What GetCurrentAnimatorStateInfo reports.
struct AnimatorStateInfo {
    const std::string* name = nullptr;
    float length = 0.0f;          // seconds
    float normalizedTime = 0.0f;  // 0 at the start, 1 at the end of one play
};

// An animation controller with bool parameters, advancing in scaled time. State 0 is the entry state.
class Animator final : public Component {
  public:
    std::vector<AnimationState> states;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Only layer 0 exists.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    void Awake() override;
    void Update() override;

  private:
    void Enter(size_t index);
    int FindState(const std::string& name) const;

    std::vector<std::pair<std::string, bool>> bools_;
    size_t current_ = 0;
    float time_ = 0.0f;
};

}  // namespace engine
