// Frostpath: the shop's pick-up container. Whatever the player bought waits in it, in every
// location and across a new game, until taken: one record "ShopContainer" serves the whole game.
#pragma once

#include "engine/core/Component.h"
#include "items/Slot.h"

#include <string_view>
#include <vector>

namespace fp {

class ItemsContainer;

class ShopContainerHandler : public Component {
    FP_TYPE(ShopContainerHandler, Component)
public:
    static constexpr std::string_view _saveShopPrefix = "ShopContainer";
    static constexpr float MaxWeight = 1000.0f;

    ItemsContainer* Container() const;
    // Fills the container from the record; stored conditions are not kept, every stack is new.
    void Load();
    void Save();
    // Delivers stacks and saves them at once.
    void Deliver(const std::vector<SlotPtr>& stacks);

    // The pick-up container of the running scene, if there is one.
    static ShopContainerHandler* Find();
    // Delivers into the scene's pick-up container, or into the record when the scene has none,
    // so a purchase the store answers after its shop is gone is never lost.
    static void DeliverAnywhere(const std::vector<SlotPtr>& stacks);

    void Start() override;
    static void Describe(TypeBuilder<ShopContainerHandler>& t);

private:
    bool _loaded = false;
};

} // namespace fp
