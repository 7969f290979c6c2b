// Frostpath: one story quest (designer data). A quest is shared by every scene's chain, so what
// it names in its own scene (points, pick-ups, puzzles, travel zones) is written as object paths
// from that scene's root; the quest system finds them when the quest is set up there.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "foundation/Initializer.h"
#include "player/MarkerTypes.h"
#include "progression/QuestActionTypes.h"

#include <string>
#include <vector>

namespace fp {

// Items with their counts (parallel lists).
struct QuestResources {
    FP_RECORD(QuestResources)
    std::vector<Asset*> Items; // items
    std::vector<int> Counts;
    MarkerTypes MarkerType = MarkerTypes::QuestPoint; // carried, not read
    static void Describe(TypeBuilder<QuestResources>& t) {
        t.Field("Items", &QuestResources::Items).Field("Counts", &QuestResources::Counts).Field("MarkerType", &QuestResources::MarkerType);
    }
};

// World pick-ups the collect kinds count, and the spots a quest's items are scattered over.
struct QuestCollectables {
    FP_RECORD(QuestCollectables)
    std::vector<std::string> Items;       // paths of pick-ups
    std::string ItemsRandomPointsHolder;  // path of the object whose children are the spots
    std::vector<int> ItemsPointsNumbers;  // carried, not read
    bool UseCompass = true;
    MarkerTypes MarkerType = MarkerTypes::QuestPoint;
    static void Describe(TypeBuilder<QuestCollectables>& t) {
        t.Field("Items", &QuestCollectables::Items).Field("ItemsRandomPointsHolder", &QuestCollectables::ItemsRandomPointsHolder)
            .Field("ItemsPointsNumbers", &QuestCollectables::ItemsPointsNumbers).Field("UseCompass", &QuestCollectables::UseCompass)
            .Field("MarkerType", &QuestCollectables::MarkerType);
    }
};

// Walk targets and marker positions, with the marker kind of each.
struct QuestPoints {
    FP_RECORD(QuestPoints)
    bool UseCompass = true;
    std::vector<std::string> Points; // paths
    std::vector<MarkerTypes> Types;  // parallel to Points; a missing entry is a plain quest point
    static void Describe(TypeBuilder<QuestPoints>& t) {
        t.Field("UseCompass", &QuestPoints::UseCompass).Field("Points", &QuestPoints::Points).Field("Types", &QuestPoints::Types);
    }
};

class Quest : public Asset {
    FP_TYPE(Quest, Asset)
public:
    QuestActionTypes Kind = QuestActionTypes::Walk;
    int Counter = 1; // target of Build, WarmingBonfire (game hours of heating) and ShootTargets
    float TargetDistance = 40; // squared distance within which a walk point is reached
    Initializer::SceneNames QuestScene = Initializer::SceneNames::SCENE_01;
    std::string DeveloperDescription;
    QuestResources QuestResources_; // carried in the record, not read
    QuestCollectables QuestObjects;
    QuestPoints Points;
    QuestResources QuestRemoveItems; // taken out of the backpack at every completion check
    bool IsLookOnSmwOnFinish = false;
    std::string ObjectToLookOnFinishPath;
    float LookingTime = 3;
    bool IsCraftExcactItem = false; // the craft panel locks onto ItemToCraft while the quest runs
    Asset* ItemToCraft = nullptr;    // an item
    Asset* ReqItemToFinish = nullptr; // an item a walk point needs carried
    std::string ThoughtCodeOnNullItem;
    std::string EnabledMiniGame;    // path of the puzzle enabled for the quest
    std::string DisabledTransition; // path of a travel zone switched off for the quest
    std::string EnabledTransition;  // path of a travel zone switched on for the quest
    std::string QuestLogo, QuestIcon;
    std::string ShortDescCode, FullDescCode, CompleteDescCode;
    int Experience = 0;

    // What the view turns to when the quest finishes: the scene's chain finds it by
    // ObjectToLookOnFinishPath when it sets the quest up.
    Handle<Transform> ObjectToLookOnFinish;

    static void Describe(TypeBuilder<Quest>& t) {
        t.Field("Type", &Quest::Kind).Field("Counter", &Quest::Counter).Field("TargetDistance", &Quest::TargetDistance)
            .Field("QuestScene", &Quest::QuestScene).Field("DeveloperDescription", &Quest::DeveloperDescription)
            .Field("QuestResources", &Quest::QuestResources_).Field("QuestObjects", &Quest::QuestObjects)
            .Field("QuestPoints", &Quest::Points).Field("QuestRemoveItems", &Quest::QuestRemoveItems)
            .Field("IsLookOnSmwOnFinish", &Quest::IsLookOnSmwOnFinish).Field("ObjectToLookOnFinish", &Quest::ObjectToLookOnFinishPath)
            .Field("LookingTime", &Quest::LookingTime).Field("IsCraftExcactItem", &Quest::IsCraftExcactItem)
            .Field("ItemToCraft", &Quest::ItemToCraft).Field("ReqItemToFinish", &Quest::ReqItemToFinish)
            .Field("ThoughtCodeOnNullItem", &Quest::ThoughtCodeOnNullItem).Field("EnabledMiniGame", &Quest::EnabledMiniGame)
            .Field("DisabledTransition", &Quest::DisabledTransition).Field("EnabledTransition", &Quest::EnabledTransition)
            .Field("QuestLogo", &Quest::QuestLogo).Field("QuestIcon", &Quest::QuestIcon).Field("ShortDescCode", &Quest::ShortDescCode)
            .Field("FullDescCode", &Quest::FullDescCode).Field("CompleteDescCode", &Quest::CompleteDescCode)
            .Field("Experience", &Quest::Experience);
    }
};

} // namespace fp
