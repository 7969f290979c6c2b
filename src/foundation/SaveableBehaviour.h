// Frostpath: the base of a story object in a scene (gate, safe, bridge...) that keeps its own
// record and is active during one quest. The scene's story-object saver calls Save and Load.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class Quest;

struct StoryQuestEvents {
    Event<Quest*, int>* newQuest = nullptr;
    Event<Quest*, int>* loaded = nullptr; // the chain read its progress
    Event<>* allCompleted = nullptr;
};

class SaveableBehaviour : public Component, public IEventable {
    FP_TYPE(SaveableBehaviour, Component)
public:
    // The quest chain's events story objects follow. The quest system names them from its own
    // file; while none are named a story object keeps the state it was loaded with.
    static inline StoryQuestEvents Quests;

    int TargetQuestNumber = 0;
    Handle<Component> _collider; // optional: enabled exactly while the object is active
    bool _isInitialized = false;
    bool _isActive = false;

    virtual void Initialize() { _isInitialized = true; }
    virtual void Save() {}
    virtual void Load() {}
    virtual void OnNewQuest(Quest* quest, int currentQuestNumber);
    virtual void OnCompleteAllQuests() {}
    void SetEvents() override;
    void ClearEvents() override;

    static void Describe(TypeBuilder<SaveableBehaviour>& t) {
        t.Field("TargetQuestNumber", &SaveableBehaviour::TargetQuestNumber).Field("_collider", &SaveableBehaviour::_collider);
    }

private:
    // The quest events carry the derived class's handlers through these.
    void HandleNewQuest(Quest* quest, int number) { OnNewQuest(quest, number); }
    void HandleCompleteAllQuests() { OnCompleteAllQuests(); }
    EventConnections _wiring;
};

} // namespace fp
