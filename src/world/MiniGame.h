// Frostpath: a close-up puzzle the context button enters.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progression/QuestActionTypes.h"

#include <string>

namespace fp {

class MiniGame : public Component {
    FP_TYPE(MiniGame, Component)
public:
    // The text key of the thought shown when the puzzle cannot be entered.
    std::string NotReadyCode;

    // False when solved already; entering the puzzle itself grows with the world's puzzles.
    virtual bool TryToEnterMiniGame() {
        if (_isSolved) return false;
        OnStartMiniGame.Raise();
        return true;
    }

    // The quest chain opens the puzzle of the current quest, and a reload finds the puzzles of
    // passed quests solved.
    virtual void EnableMiniGame() {}
    virtual void LoadOpenState() { _isSolved = true; }

    static inline Event<> OnStartMiniGame;
    // A puzzle was solved, with its own quest kind.
    static inline Event<QuestActionTypes> OnCompleteMiniGame;
    // The puzzle was left unsolved, or solved.
    static inline Event<> OnExitMiniGameEvent;
    static inline Event<> OnFinishMiniGameEvent;

    static void Describe(TypeBuilder<MiniGame>& t) {
        t.Field("NotReadyCode", &MiniGame::NotReadyCode).Field("_isSolved", &MiniGame::_isSolved);
    }

private:
    bool _isSolved = false;
};

} // namespace fp
