// Frostpath: the text keys of the tutorial and the context lessons. A member's name is its key in
// the "Localization" table; the order is the catalogue's, so a member's value never changes. The
// first 192 are four keys per tutorial step (every step but the first-aid kit's, in step order):
// its lesson, its card's header and text, and its caption. Step texts are looked up by building the
// key from the step's name; the members are for the keys the game names itself.
#pragma once

#include "engine/core/Enum.h"

#include <span>
#include <string>

// clang-format off
#define FP_TUTORIAL_LOCALIZATION_IDS(X) \
    X(Tutorial_Info_GreetingsAndTemperature_Lesson) X(Tutorial_Info_GreetingsAndTemperature_InfoHeader) X(Tutorial_Info_GreetingsAndTemperature_InfoDesc) \
    X(Tutorial_Info_GreetingsAndTemperature_TutorialText) \
    X(Tutorial_ControlRotation_Lesson) X(Tutorial_ControlRotation_InfoHeader) X(Tutorial_ControlRotation_InfoDesc) \
    X(Tutorial_ControlRotation_TutorialText) \
    X(Tutorial_ControlMovement_Lesson) X(Tutorial_ControlMovement_InfoHeader) X(Tutorial_ControlMovement_InfoDesc) \
    X(Tutorial_ControlMovement_TutorialText) \
    X(Tutorial_Info_GoToCoast_Lesson) X(Tutorial_Info_GoToCoast_InfoHeader) X(Tutorial_Info_GoToCoast_InfoDesc) \
    X(Tutorial_Info_GoToCoast_TutorialText) \
    X(Tutorial_GetToCoast_Lesson) X(Tutorial_GetToCoast_InfoHeader) X(Tutorial_GetToCoast_InfoDesc) X(Tutorial_GetToCoast_TutorialText) \
    X(Tutorial_Info_GetAxe_Lesson) X(Tutorial_Info_GetAxe_InfoHeader) X(Tutorial_Info_GetAxe_InfoDesc) X(Tutorial_Info_GetAxe_TutorialText) \
    X(Tutorial_GetAxe_Lesson) X(Tutorial_GetAxe_InfoHeader) X(Tutorial_GetAxe_InfoDesc) X(Tutorial_GetAxe_TutorialText) \
    X(Tutorial_OpenInventory_Lesson) X(Tutorial_OpenInventory_InfoHeader) X(Tutorial_OpenInventory_InfoDesc) \
    X(Tutorial_OpenInventory_TutorialText) \
    X(Tutorial_DragAxe_Lesson) X(Tutorial_DragAxe_InfoHeader) X(Tutorial_DragAxe_InfoDesc) X(Tutorial_DragAxe_TutorialText) \
    X(Tutorial_CloseInventory_Lesson) X(Tutorial_CloseInventory_InfoHeader) X(Tutorial_CloseInventory_InfoDesc) \
    X(Tutorial_CloseInventory_TutorialText) \
    X(Tutorial_Info_ChoppingTree_Lesson) X(Tutorial_Info_ChoppingTree_InfoHeader) X(Tutorial_Info_ChoppingTree_InfoDesc) \
    X(Tutorial_Info_ChoppingTree_TutorialText) \
    X(Tutorial_ChoppingTree_Lesson) X(Tutorial_ChoppingTree_InfoHeader) X(Tutorial_ChoppingTree_InfoDesc) \
    X(Tutorial_ChoppingTree_TutorialText) \
    X(Tutorial_Info_FuelBonfire_Lesson) X(Tutorial_Info_FuelBonfire_InfoHeader) X(Tutorial_Info_FuelBonfire_InfoDesc) \
    X(Tutorial_Info_FuelBonfire_TutorialText) \
    X(Tutorial_AddingFuel_Lesson) X(Tutorial_AddingFuel_InfoHeader) X(Tutorial_AddingFuel_InfoDesc) X(Tutorial_AddingFuel_TutorialText) \
    X(Tutorial_Info_TemperatureNeed_Lesson) X(Tutorial_Info_TemperatureNeed_InfoHeader) X(Tutorial_Info_TemperatureNeed_InfoDesc) \
    X(Tutorial_Info_TemperatureNeed_TutorialText) \
    X(Tutorial_TimeNearBonfire_Lesson) X(Tutorial_TimeNearBonfire_InfoHeader) X(Tutorial_TimeNearBonfire_InfoDesc) \
    X(Tutorial_TimeNearBonfire_TutorialText) \
    X(Tutorial_Info_GoAwayShore_Lesson) X(Tutorial_Info_GoAwayShore_InfoHeader) X(Tutorial_Info_GoAwayShore_InfoDesc) \
    X(Tutorial_Info_GoAwayShore_TutorialText) \
    X(Tutorial_ExitLocation_Lesson) X(Tutorial_ExitLocation_InfoHeader) X(Tutorial_ExitLocation_InfoDesc) \
    X(Tutorial_ExitLocation_TutorialText) \
    X(Tutorial_Info_LostRoomGreeting_Lesson) X(Tutorial_Info_LostRoomGreeting_InfoHeader) X(Tutorial_Info_LostRoomGreeting_InfoDesc) \
    X(Tutorial_Info_LostRoomGreeting_TutorialText) \
    X(Tutorial_GetFoodAndDrink_Lesson) X(Tutorial_GetFoodAndDrink_InfoHeader) X(Tutorial_GetFoodAndDrink_InfoDesc) \
    X(Tutorial_GetFoodAndDrink_TutorialText) \
    X(Tutorial_Info_FoodDrinkNeeds_Lesson) X(Tutorial_Info_FoodDrinkNeeds_InfoHeader) X(Tutorial_Info_FoodDrinkNeeds_InfoDesc) \
    X(Tutorial_Info_FoodDrinkNeeds_TutorialText) \
    X(Tutorial_OpenInventoryForFood_Lesson) X(Tutorial_OpenInventoryForFood_InfoHeader) X(Tutorial_OpenInventoryForFood_InfoDesc) \
    X(Tutorial_OpenInventoryForFood_TutorialText) \
    X(Tutorial_DragWater_Lesson) X(Tutorial_DragWater_InfoHeader) X(Tutorial_DragWater_InfoDesc) X(Tutorial_DragWater_TutorialText) \
    X(Tutorial_DragBeans_Lesson) X(Tutorial_DragBeans_InfoHeader) X(Tutorial_DragBeans_InfoDesc) X(Tutorial_DragBeans_TutorialText) \
    X(Tutorial_CloseInventoryAfterFood_Lesson) X(Tutorial_CloseInventoryAfterFood_InfoHeader) X(Tutorial_CloseInventoryAfterFood_InfoDesc) \
    X(Tutorial_CloseInventoryAfterFood_TutorialText) \
    X(Tutorial_Info_LookContainer_Lesson) X(Tutorial_Info_LookContainer_InfoHeader) X(Tutorial_Info_LookContainer_InfoDesc) \
    X(Tutorial_Info_LookContainer_TutorialText) \
    X(Tutorial_InteractWithContainer_Lesson) X(Tutorial_InteractWithContainer_InfoHeader) X(Tutorial_InteractWithContainer_InfoDesc) \
    X(Tutorial_InteractWithContainer_TutorialText) \
    X(Tutorial_Info_AboutClothes_Lesson) X(Tutorial_Info_AboutClothes_InfoHeader) X(Tutorial_Info_AboutClothes_InfoDesc) \
    X(Tutorial_Info_AboutClothes_TutorialText) \
    X(Tutorial_WearClothes_Lesson) X(Tutorial_WearClothes_InfoHeader) X(Tutorial_WearClothes_InfoDesc) X(Tutorial_WearClothes_TutorialText) \
    X(Tutorial_CloseContainer_Lesson) X(Tutorial_CloseContainer_InfoHeader) X(Tutorial_CloseContainer_InfoDesc) \
    X(Tutorial_CloseContainer_TutorialText) \
    X(Tutorial_Info_EnergyNeed_Lesson) X(Tutorial_Info_EnergyNeed_InfoHeader) X(Tutorial_Info_EnergyNeed_InfoDesc) \
    X(Tutorial_Info_EnergyNeed_TutorialText) \
    X(Tutorial_InteractWithBed_Lesson) X(Tutorial_InteractWithBed_InfoHeader) X(Tutorial_InteractWithBed_InfoDesc) \
    X(Tutorial_InteractWithBed_TutorialText) \
    X(Tutorial_StartSleep_Lesson) X(Tutorial_StartSleep_InfoHeader) X(Tutorial_StartSleep_InfoDesc) X(Tutorial_StartSleep_TutorialText) \
    X(Tutorial_Info_GoAwayRoom_Lesson) X(Tutorial_Info_GoAwayRoom_InfoHeader) X(Tutorial_Info_GoAwayRoom_InfoDesc) \
    X(Tutorial_Info_GoAwayRoom_TutorialText) \
    X(Tutorial_GoForward_Lesson) X(Tutorial_GoForward_InfoHeader) X(Tutorial_GoForward_InfoDesc) X(Tutorial_GoForward_TutorialText) \
    X(Tutorial_Info_GetBowAndArrows_Lesson) X(Tutorial_Info_GetBowAndArrows_InfoHeader) X(Tutorial_Info_GetBowAndArrows_InfoDesc) \
    X(Tutorial_Info_GetBowAndArrows_TutorialText) \
    X(Tutorial_GetBowAndArrows_Lesson) X(Tutorial_GetBowAndArrows_InfoHeader) X(Tutorial_GetBowAndArrows_InfoDesc) \
    X(Tutorial_GetBowAndArrows_TutorialText) \
    X(Tutorial_Info_NeedToTrain_Lesson) X(Tutorial_Info_NeedToTrain_InfoHeader) X(Tutorial_Info_NeedToTrain_InfoDesc) \
    X(Tutorial_Info_NeedToTrain_TutorialText) \
    X(Tutorial_OpenInventoryForBow_Lesson) X(Tutorial_OpenInventoryForBow_InfoHeader) X(Tutorial_OpenInventoryForBow_InfoDesc) \
    X(Tutorial_OpenInventoryForBow_TutorialText) \
    X(Tutorial_DragBow_Lesson) X(Tutorial_DragBow_InfoHeader) X(Tutorial_DragBow_InfoDesc) X(Tutorial_DragBow_TutorialText) \
    X(Tutorial_CloseInventoryAfterBow_Lesson) X(Tutorial_CloseInventoryAfterBow_InfoHeader) X(Tutorial_CloseInventoryAfterBow_InfoDesc) \
    X(Tutorial_CloseInventoryAfterBow_TutorialText) \
    X(Tutorial_TapToAim_Lesson) X(Tutorial_TapToAim_InfoHeader) X(Tutorial_TapToAim_InfoDesc) X(Tutorial_TapToAim_TutorialText) \
    X(Tutorial_SwipeToAim_Lesson) X(Tutorial_SwipeToAim_InfoHeader) X(Tutorial_SwipeToAim_InfoDesc) X(Tutorial_SwipeToAim_TutorialText) \
    X(Tutorial_TapToShot_Lesson) X(Tutorial_TapToShot_InfoHeader) X(Tutorial_TapToShot_InfoDesc) X(Tutorial_TapToShot_TutorialText) \
    X(Tutorial_TapToExitAim_Lesson) X(Tutorial_TapToExitAim_InfoHeader) X(Tutorial_TapToExitAim_InfoDesc) \
    X(Tutorial_TapToExitAim_TutorialText) \
    X(Tutorial_Info_GoAndCollectResources_Lesson) X(Tutorial_Info_GoAndCollectResources_InfoHeader) X(Tutorial_Info_GoAndCollectResources_InfoDesc) \
    X(Tutorial_Info_GoAndCollectResources_TutorialText) \
    X(Tutorial_CollectResourceFromAnimal_Lesson) X(Tutorial_CollectResourceFromAnimal_InfoHeader) X(Tutorial_CollectResourceFromAnimal_InfoDesc) \
    X(Tutorial_CollectResourceFromAnimal_TutorialText) \
    X(Tutorial_Info_FinishTutorial_Lesson) X(Tutorial_Info_FinishTutorial_InfoHeader) X(Tutorial_Info_FinishTutorial_InfoDesc) \
    X(Tutorial_Info_FinishTutorial_TutorialText) \
    X(ContextTutorial_Temperature_Header) X(ContextTutorial_Temperature_Desc) X(ContextTutorial_Energy_Header) \
    X(ContextTutorial_Energy_Desc) X(ContextTutorial_Hunger_Header) X(ContextTutorial_Hunger_Desc) X(ContextTutorial_Thirst_Header) \
    X(ContextTutorial_Thirst_Desc) X(ContextTutorial_Health_Header) X(ContextTutorial_Health_Desc) X(Tutorial_GotIt) \
    X(ContextTutorial_RandomChest_Header) X(ContextTutorial_RandomChest_Desc) X(Tutorial_SkipCutscene) X(Tutorial_ExitHouse_Lesson) \
    X(Tutorial_ExitHouse_InfoHeader) X(Tutorial_ExitHouse_InfoDesc) X(Tutorial_ExitHouse_TutorialText) X(ContextTutorial_Craft_Header) \
    X(ContextTutorial_Craft_Description) X(ContextTutorial_Inventory_NotesHeader) X(ContextTutorial_Inventory_NotesDesc) \
    X(Tutorial_DragAidKit_Lesson) X(Tutorial_DragAidKit_InfoHeader) X(Tutorial_DragAidKit_InfoDesc) X(Tutorial_DragAidKit_TutorialText) \
    X(ContextTutorial_NeedToCraftBonfire) X(ContextTutorial_OpenInventoryToCraftBonfire) X(ContextTutorial_NeedToCraftShelter) \
    X(ContextTutorial_OpenInventoryToCraftShelter) X(ContextTutorial_AboutCraftPanel) X(ContextTutorial_ActionCraftBonfire) \
    X(ContextTutorial_ActionCraftShelter) X(ContextTutorial_FindPlaceAndBuild) X(ContextTutorial_Shop_Header) \
    X(ContextTutorial_Shop_Desc) X(Tutorial_SkipTutorial)
// clang-format on

namespace fp {

// Members take their values from their place in the list, starting at 0. For the first 48 steps
// the value is four times the step's place plus the key's place: ExitLocation is place 17, so its
// lesson is 68 and its caption 71. The context keys start at 192. The ExitHouse keys (206 to 209)
// and the DragAidKit keys (214 to 217) have the same four-key shape but lie outside that block, so
// the formula does not reach them. Inserting a key anywhere but the end shifts the values behind
// it.
enum class TutorialLocalizationIDs : int {
// Turns each list entry into a bare enumerator with a comma after it; the comma left behind the
// last one is legal in an enum. The macro is undefined right after use so that it does not leak
// into the files that include this header.
#define FP_TUTORIAL_ID_MEMBER(name) name,
    // The source file expands the same list into the name table, so members and names cannot drift
    // apart. Renaming an entry also changes the string that is looked up, so the text table has to
    // follow. Spelling varies between entries: the craft lesson ends in _Description where the
    // needs end in _Desc. Order varies too: here hunger (196) comes before thirst (198), while
    // ContextLessonsTypes has Thirst 2 and Hunger 3, so 192 plus twice the lesson type would give
    // thirst the hunger header.
    FP_TUTORIAL_LOCALIZATION_IDS(FP_TUTORIAL_ID_MEMBER)
#undef FP_TUTORIAL_ID_MEMBER
};
// Kept by hand: 192 step keys and 37 more make 229, and the last member, Tutorial_SkipTutorial, is
// 228. A new key needs this number raised as well, or the static_assert beside the name table
// fails. Having it as a constant lets other code size an array by key without expanding the list
// again.
inline constexpr int TutorialLocalizationIDsCount = 229;
// The span views a static array inside the function, so it stays valid after the call and callers
// need not copy it. With the body in the source file, the 229 names are expanded there and not in
// each file that includes this header.
std::span<const EnumMember<TutorialLocalizationIDs>> TutorialLocalizationIDMembers();
// The key's text in the current language (the key itself where the table lacks it).
std::string Localized(TutorialLocalizationIDs key);

} // namespace fp

// Ties the enum to its name table. C++ requires a specialization to be declared before the first
// use that would instantiate the general template, so it sits right behind the enum, and code that
// wants a key's name has to include this header instead of a bare forward declaration of the enum.
template <>
struct fp::EnumTraits<fp::TutorialLocalizationIDs> {
    // A compile-time constant, so templates can branch on it; the member table beside it is
    // fetched by a call.
    static constexpr bool Defined = true;
    // Forwards to the table in the source file. The list starts at 0 and has no gaps, so an
    // entry's place in the span equals its enum value: entry 202 is Tutorial_GotIt.
    static std::span<const ::fp::EnumMember<fp::TutorialLocalizationIDs>> Members() { return ::fp::TutorialLocalizationIDMembers(); }
};
