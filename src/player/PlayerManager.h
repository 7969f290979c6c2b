// Frostpath: the player hub, the scene singleton on the player object through which other
// subsystems reach the player: its components, windows, thoughts and position.
#pragma once

#include "foundation/SingletonBehaviour.h"

#include <string>

namespace fp {

class PlayerManager : public SingletonBehaviour<PlayerManager> {
    FP_TYPE(PlayerManager, Component)
public:
    // Shows a thought, once the scaled time since start-up exceeds 2 s: earlier ones are dropped,
    // so the scene's own start-up chatter never reaches the player.
    void Thought(const std::string& text);

    // The resource popup: an icon and a signed count. Never time-gated.
    void ResourceThought(const std::string& icon, int count);

    // The last thought shown, for the state dump and tests.
    const std::string& LastThought() const { return _lastThought; }

    static void Describe(TypeBuilder<PlayerManager>& t);

private:
    std::string _lastThought;
};

} // namespace fp
