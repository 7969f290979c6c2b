/*
 * Answers events from the player, inventory, quest and world code with one-shot clips. SetEvents
 * connects the static events to handlers, which pick a clip by turn, at random, by held weapon or
 * by category. All playing ends in TryToPlay, the one place that touches the source and checks the
 * sound setting. Between events the system keeps the step and hurt turns, the current surface's
 * step list and the time of the last eating sound.
 */
#include "screens/SoundSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/Settings.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "items/Receipt.h"
#include "items/Slot.h"
#include "player/Arrow.h"
#include "player/HealthController.h"
#include "player/InteractionHandler.h"
#include "player/ItemUsageController.h"
#include "player/NeedType.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/ShootHandler.h"
#include "player/SurfaceHandler.h"
#include "progression/QuestSystem.h"
#include "screens/NeedThought.h"
#include "screens/SleepUI.h"
#include "world/Bonfire.h"

#include <algorithm>

namespace fp {

FP_REGISTER(SoundSystem);

void SoundSystem::Describe(TypeBuilder<SoundSystem>& t) {
    // The last three entries are registered through getters, so this table gives no way to write
    // the turn counters or the last hurt.
    t.Field("_source", &SoundSystem::_source)
        .Field("_footsteps", &SoundSystem::_footsteps)
        .Field("_hurts", &SoundSystem::_hurts)
        .Field("_addFuel", &SoundSystem::_addFuel)
        .Field("_rifleShot", &SoundSystem::_rifleShot)
        .Field("_bowShot", &SoundSystem::_bowShot)
        .Field("_onLowNeeds", &SoundSystem::_onLowNeeds)
        .Field("_clickSound", &SoundSystem::_clickSound)
        .Field("_collectSound", &SoundSystem::_collectSound)
        .Field("_whoosh", &SoundSystem::_whoosh)
        .Field("_buildingProccess", &SoundSystem::_buildingProccess)
        .Field("_openContainer", &SoundSystem::_openContainer)
        .Field("_startSleep", &SoundSystem::_startSleep)
        .Field("_onWearCloth", &SoundSystem::_onWearCloth)
        .Field("_questComplete", &SoundSystem::_questComplete)
        .Field("_rifleStartAim", &SoundSystem::_rifleStartAim)
        .Field("_rifleFinishAim", &SoundSystem::_rifleFinishAim)
        .Field("_rifleReload", &SoundSystem::_rifleReload)
        .Field("_rifleBulletHit", &SoundSystem::_rifleBulletHit)
        .Field("_bowStartAim", &SoundSystem::_bowStartAim)
        .Field("_bowFinishAim", &SoundSystem::_bowFinishAim)
        .Field("_bowBulletHit", &SoundSystem::_bowBulletHit)
        .Field("_inventoryStartDrag", &SoundSystem::_inventoryStartDrag)
        .Field("_inventoryFinishDrag", &SoundSystem::_inventoryFinishDrag)
        .Field("_inventoryTrashItem", &SoundSystem::_inventoryTrashItem)
        .Field("_inventoryRepairCloth", &SoundSystem::_inventoryRepairCloth)
        .Field("_inventoryRepairTool", &SoundSystem::_inventoryRepairTool)
        .Field("_inventoryRepairWeapon", &SoundSystem::_inventoryRepairWeapon)
        .ReadOnly("_footstepNumber", &SoundSystem::FootstepNumber)
        .ReadOnly("_hurtNumber", &SoundSystem::HurtNumber)
        .ReadOnly("_hurtSound", &SoundSystem::LastHurt);
}

void SoundSystem::AfterInit() {
    if (!_source) _source = GetComponent<AudioSource>();
}

// The events are static and outlive this object, while the connections point back to it, so they
// must be dropped here.
void SoundSystem::OnDestroy() { _wiring.Reset(); }

bool SoundSystem::IsActive() const {
    const Settings* settings = Settings::Instance();
    // Missing settings count as sound on.
    return !settings || settings->Sound();
}

void SoundSystem::TryToClick() { TryToPlay(_clickSound); }

void SoundSystem::TryToPlay(const AudioClip& clip, float volume) {
    // An unset clip or source is skipped without a log entry, so handlers can pass optional clips
    // unchecked.
    if (!clip || !_source || !IsActive()) return;
    _source->PlayOneShot(clip, volume);
}

// --- Rules ------------------------------------------------------------------------------------

float SoundSystem::DistanceVolume(float sqrDistance) {
    // Keeps zero out of the division below.
    if (sqrDistance <= 0.0f) return 1.0f;
    // At distance 10 the square is 100 and the volume 50 / 100 = 0.5; at distance 5 the ratio is 2
    // and is clamped to 1.
    return std::clamp(FullVolumeSqrDistance / sqrDistance, 0.0f, 1.0f);
}

int SoundSystem::NextInTurn(int index, std::size_t count) {
    if (count == 0) return index;
    ++index;
    // Three clips run 1, 2, 0 from a start of 0. An index outside the list is brought back too: 7
    // becomes 8, then 0.
    return index >= static_cast<int>(count) || index < 0 ? 0 : index;
}

void SoundSystem::PlayFromList(const std::vector<AudioClip>& clips, std::size_t index, std::string_view list, float volume) {
    if (clips.empty()) {
        Log::Warning("SoundSystem: {} is empty; nothing plays", list);
        return;
    }
    // The index is unsigned, so a negative value cast by a caller turns into a huge one and is
    // caught here as well.
    if (index >= clips.size()) {
        Log::Warning("SoundSystem: {} has no clip {} (it holds {}); nothing plays", list, index, clips.size());
        return;
    }
    TryToPlay(clips[index], volume);
}

// Keeps no turn, unlike steps and hurts, and plays at the default full volume.
void SoundSystem::PlayRandom(const std::vector<AudioClip>& clips, std::string_view list) {
    PlayFromList(clips, Random::Run().Index(clips.size()), list);
}

// The clip plays from the system's own source, not at the point, so distance is turned into volume
// here. Without a player the distance counts as 0, which gives full volume.
void SoundSystem::PlayAtDistance(const AudioClip& clip, Vector3 point) {
    const PlayerManager* player = PlayerManager::Instance();
    const float sqrDistance = player ? math::SqrMagnitude(player->PlayerPosition() - point) : 0.0f;
    TryToPlay(clip, DistanceVolume(sqrDistance));
}

// The header does not declare WeaponTypes, so the kind travels as an int and callers cast it back.
// A missing player, inventory, slot or item each ends in None.
int SoundSystem::HeldWeaponKind(bool requireWeaponCategory) {
    const PlayerManager* player = PlayerManager::Instance();
    const InventoryManager* inventory = player ? player->Inventory() : nullptr;
    const SlotPtr held = inventory ? inventory->ActiveSlot() : SlotPtr{};
    Item* item = held ? held->GetItem() : nullptr;
    // Aiming only starts with a weapon in hand; finishing and shooting check again, as the hand
    // may have changed meanwhile.
    if (!item || !item->Is<Weapon>() || (requireWeaponCategory && item->ItemType != ItemFilterType::Weapon))
        return static_cast<int>(WeaponTypes::None);
    // Reached only after the Is<Weapon>() check above, which GetWeapon() relies on.
    return static_cast<int>(item->GetWeapon()->WeaponType);
}

// --- Wiring -----------------------------------------------------------------------------------

void SoundSystem::SetEvents() {
    // Dropping old connections first keeps a repeated call from wiring each handler twice and
    // doubling its sound.
    _wiring.Reset();
    _wiring.Add(RigidbodyFirstPersonController::OnFootstep, this, &SoundSystem::OnFootstep);
    _wiring.Add(InventoryDragHandler::OnStartDrag, [this] { TryToPlay(_inventoryStartDrag); });
    _wiring.Add(InventoryDragHandler::OnFinishDrag, [this] { TryToPlay(_inventoryFinishDrag); });
    _wiring.Add(InventoryDragHandler::OnRepair, this, &SoundSystem::OnRepair);
    _wiring.Add(InventoryManager::OnAddToTrash, [this] { TryToPlay(_inventoryTrashItem); });
    _wiring.Add(ShootHandler::OnStartAim, this, &SoundSystem::OnStartAim);
    _wiring.Add(ShootHandler::OnFinishAim, this, &SoundSystem::OnFinishAim);
    _wiring.Add(ShootHandler::OnShoot, this, &SoundSystem::OnShot);
    _wiring.Add(ShootHandler::OnRifleReload, [this] { TryToPlay(_rifleReload); });
    _wiring.Add(ShootHandler::OnRifleBulletHit, this, &SoundSystem::OnRifleBulletHit);
    _wiring.Add(PlayerHandsView::OnStartHitSignal, [this] { TryToPlay(_whoosh); });
    _wiring.Add(Bonfire::OnAddingFuel, this, &SoundSystem::OnAddingFuel);
    _wiring.Add(Arrow::OnHit, this, &SoundSystem::OnArrowHit);
    _wiring.Add(InteractionHandler::OnOpenContainer, [this] { TryToPlay(_openContainer); });
    // This comes on top of the button's own click, which SleepUI asks for before raising the
    // event.
    _wiring.Add(SleepUI::OnSleepButtonClicked, [this] { TryToPlay(_startSleep); });
    _wiring.Add(ItemUsageController::OnConsumeItem, this, &SoundSystem::OnConsume);
    _wiring.Add(InventoryManager::OnWearCloth, [this](const SlotPtr&) { TryToPlay(_onWearCloth); });
    _wiring.Add(CollectableResource::OnCollectSound, this, &SoundSystem::OnCollect);
    _wiring.Add(HealthController::OnGettingOutsideDamage, this, &SoundSystem::OnDamage);
    _wiring.Add(NeedThought::OnLowValue, this, &SoundSystem::OnLowNeed);
    _wiring.Add(CraftWindow::OnStartCraftProcess, this, &SoundSystem::OnCraft);
    _wiring.Add(SurfaceHandler::OnChangeSurface, this, &SoundSystem::OnChangeSurface);
    _wiring.Add(QuestSystem::OnCompleteQuest, [this](Quest*, int) { TryToPlay(_questComplete); });
}

void SoundSystem::ClearEvents() { _wiring.Reset(); }

// --- Handlers ---------------------------------------------------------------------------------

void SoundSystem::OnFootstep(Vector3) {
    // TryToPlay would stay silent anyway; returning here also holds the turn still and keeps an
    // empty list from logging a warning at each step while sound is off.
    if (!IsActive()) return;
    _footstepNumber = NextInTurn(_footstepNumber, _footsteps.size());
    PlayFromList(_footsteps, static_cast<std::size_t>(_footstepNumber), "the step list", StepVolume);
}

void SoundSystem::OnDamage() {
    if (!IsActive()) return;
    _hurtNumber = NextInTurn(_hurtNumber, _hurts.size());
    PlayFromList(_hurts, static_cast<std::size_t>(_hurtNumber), "the hurt list", HurtVolume);
    // An empty list leaves the index unchanged, so this bound prevents a read past its end; the
    // previous last hurt is then kept.
    if (static_cast<std::size_t>(_hurtNumber) < _hurts.size()) _lastHurt = _hurts[static_cast<std::size_t>(_hurtNumber)];
}

void SoundSystem::OnChangeSurface(const std::vector<AudioClip>& clips) {
    // Taken also with sound off, so the steps after switching it on match the ground.
    _footsteps = clips;
    // The old index may lie beyond the new list. From 0 the next step plays the new surface's
    // second clip, or its only one.
    _footstepNumber = 0;
}

void SoundSystem::OnConsume(Item* item) {
    if (!IsActive() || !item || !item->Is<Food>()) return;
    const float now = Time::realtimeSinceStartup();
    // The gap must be more than one second. After a sound at 10.0, a bite at 10.8 is silent and
    // one at 11.2 plays, because silent bites do not move the stamp.
    if (now - _lastConsumeSound <= MinDelayBetweenConsuming) return;
    _lastConsumeSound = now;
    TryToPlay(AudioClip(item->GetFood()->ConsumeSound));
}

// Repairs in other categories make no sound.
void SoundSystem::OnRepair(ItemFilterType category) {
    switch (category) {
    case ItemFilterType::Instrument: TryToPlay(_inventoryRepairTool); break;
    case ItemFilterType::Weapon: TryToPlay(_inventoryRepairWeapon); break;
    case ItemFilterType::Cloth: TryToPlay(_inventoryRepairCloth); break;
    default: break;
    }
}

void SoundSystem::OnStartAim() {
    // Any Weapon item counts here, whatever its category; the finish and shot handlers also
    // require the Weapon category.
    const auto kind = static_cast<WeaponTypes>(HeldWeaponKind(false));
    if (kind == WeaponTypes::Bow) TryToPlay(_bowStartAim);
    else if (kind == WeaponTypes::Rifle) TryToPlay(_rifleStartAim);
}

void SoundSystem::OnFinishAim() {
    // The kind is read anew, not remembered from the start of the aim, so a changed hand gives the
    // sound of what is held now, or none.
    const auto kind = static_cast<WeaponTypes>(HeldWeaponKind(true));
    if (kind == WeaponTypes::Bow) TryToPlay(_bowFinishAim);
    else if (kind == WeaponTypes::Rifle) TryToPlay(_rifleFinishAim);
}

void SoundSystem::OnShot() {
    // Checked first so that, with sound off, neither the hand is looked up nor an empty shot list
    // warned about.
    if (!IsActive()) return;
    const auto kind = static_cast<WeaponTypes>(HeldWeaponKind(true));
    if (kind == WeaponTypes::Bow) PlayRandom(_bowShot, "the bow shot list");
    else if (kind == WeaponTypes::Rifle) PlayRandom(_rifleShot, "the rifle shot list");
}

void SoundSystem::OnRifleBulletHit(Vector3 point) { PlayAtDistance(_rifleBulletHit, point); }

void SoundSystem::OnArrowHit(Vector3 point) { PlayAtDistance(_bowBulletHit, point); }

void SoundSystem::OnAddingFuel() {
    if (IsActive()) PlayRandom(_addFuel, "the fuel list");
}

// The flag alone decides: an individual pick-up with an empty clip stays silent and does not fall
// back to the common sound.
void SoundSystem::OnCollect(bool individual, const AudioClip& clip) { TryToPlay(individual ? clip : _collectSound); }

void SoundSystem::OnLowNeed(NeedType need) {
    // The need's numeric value is the index, so the list must follow the order of NeedType. A need
    // beyond its end only logs a warning.
    if (IsActive()) PlayFromList(_onLowNeeds, static_cast<std::size_t>(need), "the low-need list");
}

void SoundSystem::OnCraft(Receipt* receipt) {
    // A recipe without a sound name is skipped before a clip is built from it.
    if (receipt && !receipt->CraftSound.empty()) TryToPlay(AudioClip(receipt->CraftSound));
}

} // namespace fp
