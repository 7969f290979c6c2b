// Frostpath: the scene's story quest chain: which quest runs, its saved progress, and the
// events story objects and the craft panel follow.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/Quest.h"

#include <vector>

namespace fp {

struct QuestSystemPlayerData {
    FP_RECORD(QuestSystemPlayerData)
    int CurrentQuestNumber = 0;
    static void Describe(TypeBuilder<QuestSystemPlayerData>& t) { t.Field("CurrentQuestNumber", &QuestSystemPlayerData::CurrentQuestNumber); }
};

class QuestSystem : public SingletonBehaviour<QuestSystem> {
    FP_TYPE(QuestSystem, Component)
public:
    static constexpr const char* PlayerDataKey = "QuestSystemPlayerData";
    static constexpr float InitializeDelay = 2.0f;

    static inline Event<Quest*, int> OnNewQuest;
    static inline Event<Quest*, int> OnLoadQuestSystem;
    static inline Event<Quest*, int> OnCompleteQuest;
    static inline Event<> OnCompleteAllQuests;

    std::vector<Quest*> _quests; // the scene's chain, in order

    // Reads the progress record (a fresh one when none is stored); a stored index that names a
    // quest raises OnLoadQuestSystem with it. Initialises 2 s later.
    void Load();
    void Save();
    const QuestSystemPlayerData& Data() const { return _data; }
    bool IsInitialized() const { return _initialized; }

    static void Describe(TypeBuilder<QuestSystem>& t);

private:
    void Initialize() { _initialized = true; }
    QuestSystemPlayerData _data;
    bool _initialized = false;
};

} // namespace fp
