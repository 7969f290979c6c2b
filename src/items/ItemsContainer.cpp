/*
 * Keeps a store's cells and the weight limit that goes with them, from the first filling to the
 * window's close and the saved record. Starting, preloaded and loaded contents all end in Fill,
 * which replaces the cells, sets the limit and marks the store filled so that Start leaves it
 * alone. SetSlots and AddSlot change the cells but not the limit. The carried weight is summed
 * from the cells on demand and handed to the weight bar. A separate path frees the rigid body of a
 * dropped store and polls it until it is slow enough to freeze.
 */
#include "items/ItemsContainer.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "items/Container.h"
#include "items/ContainerItemsView.h"
#include "items/Item.h"
#include "items/ItemsList.h"
#include "items/RandomChestHandler.h"
#include "player/WeightHandler.h"

namespace fp {

FP_REGISTER(ItemsContainer);

void ItemsContainer::Describe(TypeBuilder<ItemsContainer>& t) {
    t.Field("_type", &ItemsContainer::_type)
        .Field("_containerName", &ItemsContainer::_containerName)
        .Field("_predefinedSlots", &ItemsContainer::_predefinedSlots)
        .Field("_maxWeight", &ItemsContainer::_maxWeight)
        .Field("_isOverridedPredefined", &ItemsContainer::_isOverridedPredefined)
        .ReadOnly("Contents", &ItemsContainer::Contents);
}

ItemsContainer::ItemsContainer() = default;
ItemsContainer::~ItemsContainer() = default;

// The three fixed kinds ignore filledWeight. Any other kind takes it as its limit, so a trash bag
// filled with 3 kg gets a limit of 3.
float ItemsContainer::KindMaxWeight(ContainerType type, float filledWeight) {
    switch (type) {
    case ContainerType::Predefined: return PredefinedMaxWeight;
    case ContainerType::Crafted_Small: return CraftedMaxWeight;
    case ContainerType::Crafted_Large: return LargeCraftedMaxWeight;
    default: return filledWeight;
    }
}

bool ItemsContainer::IsPlaceable() const {
    return _type == ContainerType::Trash || _type == ContainerType::Predefined || _type == ContainerType::Crafted_Small ||
           _type == ContainerType::Crafted_Large;
}

float ItemsContainer::CurrentWeight() const {
    float weight = 0;
    for (const SlotPtr& cell : _slots)
        if (cell) weight += cell->Weight();
    return weight;
}

// Saved contents, when the scene has them, replace the starting ones.
void ItemsContainer::Start() {
    if (_type == ContainerType::Random) {
        _randomHandler = Handle<RandomChestHandler>(match::FindFirst<RandomChestHandler>());
        if (!_randomHandler) Log::Warning("Random chest '{}' finds no random chest handler in the scene", GetGameObject().Name());
    }
    // Contents that arrived through a preload, a loaded record or a delivery stand. The handler
    // lookup above comes before this return because a random chest needs it on closing, however it
    // was filled.
    if (_isFilled) return;
    if (_type == ContainerType::Predefined || _type == ContainerType::Tutorial) CreateContainer(_predefinedSlots);
    else Fill({});
}

// Builds new cells from the given stacks, so later changes to the store do not reach the caller's
// slots. Three units of an item that does not stack, at condition 80, become three cells of one
// unit, each at 80. Stacks without an item or with a quantity below 1 are dropped.
void ItemsContainer::CreateContainer(const std::vector<Slot>& slots) {
    std::vector<SlotPtr> cells;
    for (const Slot& s : slots) {
        if (!s.HasItem() || s.Quantity() < 1) continue;
        if (s.GetItem()->IsStackable) cells.push_back(std::make_shared<ContainerSlot>(s));
        else
            for (int i = 0; i < s.Quantity(); ++i) cells.push_back(std::make_shared<ContainerSlot>(s.GetItem(), 1, s.Condition()));
    }
    Fill(cells);
}

void ItemsContainer::PreloadSlots(const std::vector<Slot>& slots) {
    if (_type == ContainerType::Tutorial) return;
    CreateContainer(slots);
    _isOverridedPredefined = true;
}

void ItemsContainer::CloseContainer(std::vector<SlotPtr> slots) {
    SetSlots(std::move(slots));
    // The return matters: the object is on its way out, so nothing further may be done with it
    // here.
    if (_type == ContainerType::Trash && _slots.empty()) {
        Object::Destroy(&GetGameObject());
        return;
    }
    if (_type == ContainerType::Random)
        if (RandomChestHandler* handler = _randomHandler.Get()) handler->OnCloseRandomContainer();
}

// Looks the body up on first use and keeps the handle, which TryToDisablePhysic reads later
// without a lookup of its own. Returns false when the object has no Rigidbody, and then no freeze
// check is scheduled.
bool ItemsContainer::ReleaseBody() {
    if (!_containerRb) _containerRb = Handle<Rigidbody>(GetComponent<Rigidbody>());
    Rigidbody* body = _containerRb.Get();
    if (!body) return false;
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    // The push is added to the present velocity, so a body already moving keeps its motion; the
    // spin replaces the old one.
    body->SetVelocity(body->Velocity() + Vector3(0, 3, 0));
    body->SetAngularVelocity(Vector3(static_cast<float>(Random::Run().Range(-20, 19)), 0, 0));
    return true;
}

void ItemsContainer::EnablePhysic() {
    if (ReleaseBody()) Invoke("TryToDisablePhysic", 4.0f, [this] { TryToDisablePhysic(); });
}

void ItemsContainer::OnEnterElevator() { ReleaseBody(); }

// Runs first 4 seconds after the drop, then once a second until the body is slow or gone. Each run
// schedules at most one further run, so the polling ends by itself.
void ItemsContainer::TryToDisablePhysic() {
    Rigidbody* body = _containerRb.Get();
    if (!body) return;
    const Vector3 v = body->Velocity();
    // Compares the squared speed, which spares a root: a velocity of (0, 0.6, 0.6) gives 0.72 and
    // freezes, while (0, 1, 0.5) gives 1.25 and waits another second.
    if (glm::dot(v, v) < 1.0f) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        return;
    }
    Invoke("TryToDisablePhysic", 1.0f, [this] { TryToDisablePhysic(); });
}

void ItemsContainer::SetWeightView(ContainerItemsView* view, bool isNotShop) {
    if (!_weightHandler) _weightHandler = std::make_unique<WeightHandler>(_maxWeight);
    // Feeds the handler before the panel's view is attached, so that it already has the current
    // limit and weight. With isNotShop false this step is left out.
    if (isNotShop) ShowCarriedWeight(CurrentWeight());
    _weightHandler->SetWeightView(view ? view->ContainerWeightView() : nullptr, isNotShop);
}

void ItemsContainer::ShowCarriedWeight(float weight) {
    if (!_weightHandler) return;
    _weightHandler->SetMaxWeight(_maxWeight); // a bag's allowance grows with late throws
    _weightHandler->UpdateWeight(weight);
}

// The argument must not be _slots itself, because the clear would empty it before the copy. The
// cells are shared with the caller, not duplicated.
void ItemsContainer::Fill(const std::vector<SlotPtr>& slots) {
    _isFilled = true;
    _slots.clear();
    for (const SlotPtr& s : slots)
        if (s && s->HasItem()) _slots.push_back(s);
    // Must follow the loop: for kinds without a fixed limit CurrentWeight has to see the new
    // cells.
    _maxWeight = KindMaxWeight(_type, CurrentWeight());
}

// Leaves _maxWeight alone, unlike Fill. A trash bag filled with 3 kg that gives up 1 kg keeps its
// limit of 3, so the same 1 kg can go back in.
void ItemsContainer::SetSlots(std::vector<SlotPtr> slots) {
    _slots.clear();
    for (SlotPtr& s : slots)
        if (s && s->HasItem()) _slots.push_back(std::move(s));
}

void ItemsContainer::AddSlot(const Slot& slot) {
    Item* item = slot.GetItem();
    if (!item || slot.Quantity() < 1) return;
    _isFilled = true; // a delivery before the scene's start must not be replaced by the starting contents
    if (item->IsStackable)
        for (const SlotPtr& cell : _slots)
            if (cell && cell->GetItem() == item) {
                // Only the quantity is passed on; the condition of the incoming stack is not used
                // when it joins a cell. Cells match by item pointer, not by name.
                cell->AddQuantity(slot.Quantity());
                return;
            }
    _slots.push_back(std::make_shared<ContainerSlot>(item, slot.Quantity(), slot.Condition()));
}

void ItemsContainer::AddSlots(const std::vector<SlotPtr>& slots) {
    for (const SlotPtr& s : slots)
        if (s) AddSlot(*s);
}

std::vector<std::string> ItemsContainer::Contents() const {
    std::vector<std::string> shown;
    for (const SlotPtr& cell : _slots)
        if (cell && cell->HasItem()) shown.push_back(cell->GetItem()->Name() + " x" + std::to_string(cell->Quantity()));
    return shown;
}

// Returns null on failure, which callers must expect. An object that was created but lacks an
// ItemsContainer is destroyed, so that no stray copy of the template stays in the scene.
ItemsContainer* ItemsContainer::MakeFromTemplate(const std::string& templateName, const char* what) {
    GameObject* g = templateName.empty() ? nullptr : Engine::Current().Instantiate(templateName);
    ItemsContainer* store = g ? g->GetComponent<ItemsContainer>() : nullptr;
    if (!store) {
        Log::Error("The {} template '{}' makes no container", what, templateName);
        if (g) Object::Destroy(g);
    }
    return store;
}

void ItemsContainer::RestoreAt(Transform* parent, const std::vector<Slot>& items, Vector3 pos, Vector3 angle) {
    Transform& place = GetTransform();
    place.SetParent(parent, false);
    place.SetPosition(pos);
    place.SetEulerAngles(angle);
    CreateContainer(items);
}

Container ItemsContainer::Record() const {
    return Container(_maxWeight, _slots, GetTransform().Position(), GetTransform().LocalEulerAngles(), _type == ContainerType::Shop);
}

void ItemsContainer::LoadRecord(const Container& record) {
    // Fill has already set a limit by kind here. Placeable kinds keep that one, so a trash bag's
    // limit becomes the weight of the cells just loaded.
    Fill(record.CreateCells<ContainerSlot>(ItemsList::Instance(), "Container"));
    _isOverridedPredefined = true;
    // A give-only store keeps the limit it was saved with.
    if (!IsPlaceable()) _maxWeight = record.MaxWeight();
}

} // namespace fp
