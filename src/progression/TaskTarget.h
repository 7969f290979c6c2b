// Frostpath: the place a Moving task sends the player to: a trigger zone whose object name is the
// task's target (also the localization key of the place's name).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>

namespace fp {

class Collider;

class TaskTarget : public Component {
    FP_TYPE(TaskTarget, Component)
public:
    // The player walked into the zone, with its name.
    static inline Event<std::string> OnReachTarget;

    void OnTriggerEnter(Collider& other) override;
    static void Describe(TypeBuilder<TaskTarget>&) {}
};

} // namespace fp
