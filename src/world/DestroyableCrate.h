// Frostpath: a crate that sheds fragments with every hit and, once broken, lets the player open
// the loot it held.
#pragma once

#include "engine/core/Event.h"
#include "world/BreakableObject.h"

#include <vector>

namespace fp {

class ItemsContainer;
class Rigidbody;

class DestroyableCrate : public BreakableObject {
    FP_TYPE(DestroyableCrate, BreakableObject)
public:
    Handle<GameObject> _wholeModel;
    Handle<GameObject> _cellsHolder;
    std::vector<Handle<Rigidbody>> _cellsBodies;
    Handle<ItemsContainer> _lootContainer;

    void GetHit(const Vector3& forcePos, float damage) override;
    // How many fragments a hit of `damage` sheds from a crate of `maxHealth` with `cells` fragments.
    static int FragmentsToShed(float damage, float maxHealth, int cells);
    int FragmentsLeft() const { return static_cast<int>(_cells.size()); }

    static inline Event<> OnHitBox;

    static void Describe(TypeBuilder<DestroyableCrate>& t);

protected:
    void Create() override;
    void Break() override;
    void Loss() override;
    void OnLoadRestored() override;
    void OnLoadDestroyed() override;

private:
    void Shed(Rigidbody& cell);
    void SetLootOpen(bool open);
    // A crate that stands again during the same visit is put back together: shed planks are
    // copied into their places (the flying ones keep their own timers and sink away).
    void Rebuild();

    struct CellPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Handle<Rigidbody>> _cells;
    std::vector<CellPose> _cellPoses; // each of _cellsBodies as it sat in the holder
};

} // namespace fp
