// Frostpath: a world item store (chest, box, trash bag). Its cells hold items only; what it
// carries is always the weight of its cells, so moving stacks in and out can never make the
// weight drift. The context button opens it in the inventory window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "items/Slot.h"

#include <memory>
#include <string>
#include <vector>

namespace fp {

class Container;
class ContainerItemsView;
class RandomChestHandler;
class Rigidbody;
class WeightHandler;

enum class ContainerType : int { Trash = 0, Predefined = 1, Shop = 2, Tutorial = 3, Random = 4, Crafted_Small = 5, Crafted_Large = 6 };

class ItemsContainer : public Component {
    FP_TYPE(ItemsContainer, Component)
public:
    static constexpr float PredefinedMaxWeight = 5.0f;
    static constexpr float CraftedMaxWeight = 5.0f;
    static constexpr float LargeCraftedMaxWeight = 10.0f;

    ItemsContainer();
    ~ItemsContainer() override;

    virtual void OpenContainer() { ++_openCount; }
    int OpenCount() const { return _openCount; }

    ContainerType Kind() const { return _type; }
    const std::string& Name() const { return _containerName; }
    const std::vector<SlotPtr>& ContainerSlots() const { return _slots; }
    // The cells the window hands back when it closes (only those that hold an item stay).
    void SetSlots(std::vector<SlotPtr> slots);
    // Puts a stack in: a stackable item joins the stack of the same item, any other becomes a
    // cell of its own. The shop's deliveries come this way.
    void AddSlot(const Slot& slot);
    void AddSlots(const std::vector<SlotPtr>& slots);
    float MaxWeight() const { return _maxWeight; }
    float CurrentWeight() const;
    // What it holds ("Wood x2"), for the state dump.
    std::vector<std::string> Contents() const;
    // The player may put stacks into chests, boxes and trash bags; shop, tutorial and random
    // chests only give.
    bool IsPlaceable() const;
    // The kind's limit; the give-only kinds hold just what they were filled with.
    static float KindMaxWeight(ContainerType type, float filledWeight);

    // Replaces the contents; an item that does not stack takes one cell per unit. The limit is
    // set again by kind, so a trash bag can take back no more than was taken out of it.
    void CreateContainer(const std::vector<Slot>& slots);
    // The same for saved contents, which then win over the starting ones. A tutorial chest
    // always starts from its designer contents.
    void PreloadSlots(const std::vector<Slot>& slots);
    // Stacks that reached a bag after it was filled carry their own weight allowance.
    void ExtendMaxWeight(float weight) { _maxWeight += weight; }
    // The window closed on it: it takes the cells that hold items back. An emptied trash bag
    // leaves the world; the random chest writes its record at once.
    void CloseContainer(std::vector<SlotPtr> slots);
    // A dropped bag falls with a push and a spin and freezes once it has slowed down; one the
    // elevator carries stays a free body.
    void EnablePhysic();
    void OnEnterElevator();

    // The window opened on it: the panel's weight bar follows what it holds while the player may
    // put stacks in; a give-only store shows an empty bar.
    void SetWeightView(ContainerItemsView* view, bool isNotShop);
    // The window's cells changed what it holds.
    void ShowCarriedWeight(float weight);

    // A store made from a template (the error names `what` when the template makes none).
    static ItemsContainer* MakeFromTemplate(const std::string& templateName, const char* what);
    // A saved bag or box: under `parent`, frozen where it was saved, with its saved contents.
    void RestoreAt(Transform* parent, const std::vector<Slot>& items, Vector3 pos, Vector3 angle);

    // The saved record of the contents, and back.
    Container Record() const;
    void LoadRecord(const Container& record);

    void Start() override;

    static void Describe(TypeBuilder<ItemsContainer>& t);

private:
    void Fill(const std::vector<SlotPtr>& slots);
    bool ReleaseBody();
    void TryToDisablePhysic();

    ContainerType _type = ContainerType::Predefined;
    std::string _containerName;
    std::vector<Slot> _predefinedSlots;
    std::vector<SlotPtr> _slots;
    float _maxWeight = 0;
    bool _isFilled = false;
    bool _isOverridedPredefined = false;
    int _openCount = 0;
    Handle<Rigidbody> _containerRb;
    Handle<RandomChestHandler> _randomHandler;
    // Made the first time the window opens on the store; it only feeds the panel's bar.
    std::unique_ptr<WeightHandler> _weightHandler;
};

} // namespace fp

FP_ENUM_NAMES(fp::ContainerType, Trash, Predefined, Shop, Tutorial, Random, Crafted_Small, Crafted_Large)
