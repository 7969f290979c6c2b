/*
 * Turns damage into loose fragments: the first hit swaps the whole model for a holder of cells,
 * and GetHit sheds those nearest the blow in proportion to the damage. _cellsBodies is the full
 * set, while _cells holds the ones not yet shed. _cellPoses runs parallel to _cellsBodies and lets
 * Rebuild refill emptied places, so Create has to run before a hit or a restore. Breaking the
 * crate or loading it as destroyed opens the loot, and restoring it closes the loot again.
 */
#include "world/DestroyableCrate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/BraskLibrary.h"
#include "items/ItemsContainer.h"
#include "player/Outline.h"
#include "player/PlayerManager.h"
#include "world/BreakableView.h"

#include <cmath>
#include <limits>

namespace fp {

FP_REGISTER(DestroyableCrate);

void DestroyableCrate::Describe(TypeBuilder<DestroyableCrate>& t) {
    t.Field("_wholeModel", &DestroyableCrate::_wholeModel).Field("_cellsHolder", &DestroyableCrate::_cellsHolder)
        .Field("_cellsBodies", &DestroyableCrate::_cellsBodies).Field("_lootContainer", &DestroyableCrate::_lootContainer);
}

void DestroyableCrate::Create() {
    // The loot stays where it lies while the crate's parts fly.
    if (ItemsContainer* loot = _lootContainer.Get()) loot->GetTransform().SetParent(GetTransform().Parent(), true);
    BreakableObject::Create();
    _cells = _cellsBodies;
    _cellPoses.clear();
    for (const Handle<Rigidbody>& cell : _cellsBodies) {
        const Transform* t = cell ? &cell->GetTransform() : nullptr;
        // A missing cell still gets a pose, so that an index means the same fragment in both
        // lists.
        _cellPoses.push_back(t ? CellPose{t->LocalPosition(), t->LocalRotation(), t->LocalScale()} : CellPose{{}, {1, 0, 0, 0}, {1, 1, 1}});
    }
}

void DestroyableCrate::Rebuild() {
    GameObject* holder = _cellsHolder.Get();
    if (!holder) return;
    for (size_t i = 0; i < _cellsBodies.size() && i < _cellPoses.size(); ++i) {
        Rigidbody* cell = _cellsBodies[i].Get();
        if (!cell || cell->GetTransform().Parent() == &holder->GetTransform()) continue; // never shed
        // The shed fragment itself is the template. Shed has set it moving and may have
        // deactivated it since, so the copy is activated, put back in its pose and made inert
        // again below.
        GameObject* copy = Engine::Current().Instantiate(cell->GetGameObject(), &holder->GetTransform());
        if (!copy) continue;
        copy->SetActive(true);
        Transform& t = copy->GetTransform();
        t.SetLocalPosition(_cellPoses[i].position);
        t.SetLocalRotation(_cellPoses[i].rotation);
        t.SetLocalScale(_cellPoses[i].scale);
        Rigidbody* body = copy->GetComponent<Rigidbody>();
        if (body) {
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        }
        for (Collider* c : copy->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
        _cellsBodies[i] = Handle<Rigidbody>(body);
    }
    // Refilled from the full set, so the next hits can shed everything again; places without a
    // body are left out.
    _cells.clear();
    for (const Handle<Rigidbody>& cell : _cellsBodies)
        if (cell) _cells.push_back(cell);
    holder->SetActive(false);
    if (GameObject* whole = _wholeModel.Get()) whole->SetActive(true);
}

void DestroyableCrate::SetLootOpen(bool open) {
    if (ItemsContainer* loot = _lootContainer.Get())
        if (Collider* c = loot->GetGameObject().GetComponent<Collider>()) c->SetEnabled(open);
}

// Rounds the damaged share up and caps it at the cell count. With 100 health and 10 cells, 25
// damage gives 2.5 and the loop counts i = 0, 1, 2, so 3 fragments; with 8 cells it gives exactly
// 2.
int DestroyableCrate::FragmentsToShed(float damage, float maxHealth, int cells) {
    if (maxHealth <= 0 || cells <= 0) return 0;
    const float product = damage / maxHealth * static_cast<float>(cells);
    // NaN would fail the loop's comparison and shed nothing; here it sheds everything, as an
    // infinite product does.
    if (!std::isfinite(product)) return cells;
    int n = 0;
    for (float i = 0; i < product && n < cells; ++i) ++n;
    return n;
}

void DestroyableCrate::Shed(Rigidbody& cell) {
    Transform& t = cell.GetTransform();
    // Outside the holder the fragment stays visible when the holder is switched off, and the
    // changed parent is how Rebuild knows it was shed.
    t.SetParent(nullptr, true);
    cell.SetIsKinematic(false);
    cell.SetUseGravity(true);
    for (Collider* c : cell.GetGameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(true);
    const PlayerManager* player = PlayerManager::Instance();
    const Vector3 from = player ? player->GetTransform().Position() : GetTransform().Position();
    Random& random = Random::Run();
    const float up = random.Range(4.0f, 8.0f);
    cell.SetVelocity(math::Normalized(t.Position() - from) * 5.0f + Vector3(0, up, 0));
    cell.SetAngularVelocity(Vector3(1, 1, 1) * random.Range(-5.0f, 5.0f));
    // Each fragment keeps its own timers: it lies, sinks and is gone whatever the crate does next.
    StartRoutine(BraskLibrary::DisableRigidbody(Handle<Rigidbody>(&cell), 30));
    StartRoutine(BraskLibrary::LinearMovementWithDelay(Handle<Transform>(&t), t.Position() + Vector3(0, -5, 0), 5, 30));
    StartRoutine(BraskLibrary::Deactivate(Handle<GameObject>(&cell.GetGameObject()), 40));
}

void DestroyableCrate::GetHit(const Vector3& forcePos, float damage) {
    const DataPtr& data = Data();
    // Tested before the base call, so that it sees the health from before this blow.
    if (data && data->CurrentHealth == data->MaxHealth) {
        if (GameObject* whole = _wholeModel.Get()) whole->SetActive(false);
        if (GameObject* cells = _cellsHolder.Get()) cells->SetActive(true);
    }
    BreakableObject::GetHit(forcePos, damage);
    OnHitBox.Raise();
    // The share is taken of the full set, not of what is left, so equal hits shed equal numbers
    // until _cells runs out.
    const int n = FragmentsToShed(damage, data ? data->MaxHealth : 1, static_cast<int>(_cellsBodies.size()));
    for (int i = 0; i < n && !_cells.empty(); ++i) {
        size_t nearest = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t k = 0; k < _cells.size(); ++k) {
            // A dead handle only ties with the best so far and cannot win, so one is removed
            // without shedding only when no living cell remains.
            const float d = _cells[k] ? math::SqrMagnitude(_cells[k]->GetTransform().Position() - forcePos) : best;
            if (d < best) best = d, nearest = k;
        }
        Handle<Rigidbody> cell = _cells[nearest];
        _cells.erase(_cells.begin() + static_cast<long>(nearest));
        if (cell) Shed(*cell);
    }
}

void DestroyableCrate::Break() {
    if (IsAlive()) {
        if (auto* c = _raycastCollider.Get()) c->SetEnabled(false);
        SetLootOpen(true);
    }
    BreakableObject::Break();
}

// Sets the end state directly, without Shed, so loading a broken crate throws no fragments.
void DestroyableCrate::OnLoadDestroyed() {
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(false);
    if (GameObject* whole = _wholeModel.Get()) whole->SetActive(false);
    if (Outline* outline = GetOutline()) outline->DisableOutline();
    if (Collider* c = OutlineCollider()) c->SetEnabled(false);
    SetLootOpen(true);
}

void DestroyableCrate::OnLoadRestored() {
    BreakableObject::OnLoadRestored();
    Rebuild();
    if (Outline* outline = GetOutline()) outline->DisableOutline();
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(true);
    SetLootOpen(false);
}

void DestroyableCrate::Loss() { HideBarWhileAlive(); }

} // namespace fp
