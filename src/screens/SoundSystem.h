// Frostpath: the player's own sounds (steps, hurts, shots, impacts, crafting, eating, the
// inventory) and the interface click, a persistent system created at boot. Every effect is a
// one-shot on the system's source, so effects overlap and never cut each other off; each is
// skipped while the player has sound switched off, read at the moment of playing.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "foundation/SingletonBehaviour.h"

#include <string_view>
#include <vector>

namespace fp {

class AudioSource;
class Item;
class Quest;
class Receipt;
class Slot;
enum class ItemFilterType : int;
enum class NeedType : int;

class SoundSystem : public SingletonBehaviour<SoundSystem>, public IEventable {
    FP_TYPE(SoundSystem, Component)
public:
    // Eating or drinking again sooner than this stays silent.
    static constexpr float MinDelayBetweenConsuming = 1.0f;
    static constexpr float StepVolume = 0.5f;
    static constexpr float HurtVolume = 0.5f;
    // Impacts play at full volume up to this squared distance from the player, then fall off
    // with its inverse.
    static constexpr float FullVolumeSqrDistance = 50.0f;

    Handle<AudioSource> _source; // the system's own source, found on its object when not set

    // Steps: the current surface's list replaces this one at run time.
    std::vector<AudioClip> _footsteps;
    std::vector<AudioClip> _hurts;
    std::vector<AudioClip> _addFuel;
    std::vector<AudioClip> _rifleShot;
    std::vector<AudioClip> _bowShot;
    // Indexed by NeedType.
    std::vector<AudioClip> _onLowNeeds;

    AudioClip _clickSound = "Click";
    AudioClip _collectSound = "Collect"; // a pick-up without a clip of its own
    AudioClip _whoosh, _buildingProccess, _openContainer, _startSleep, _onWearCloth, _questComplete;
    AudioClip _rifleStartAim, _rifleFinishAim, _rifleReload, _rifleBulletHit;
    AudioClip _bowStartAim, _bowFinishAim, _bowBulletHit;
    AudioClip _inventoryStartDrag, _inventoryFinishDrag, _inventoryTrashItem;
    AudioClip _inventoryRepairCloth, _inventoryRepairTool, _inventoryRepairWeapon;

    // The sound setting.
    bool IsActive() const;
    // The interface click, once, when sound is on. Every button handler calls it.
    void TryToClick();
    // A clip of the game's events, once at `volume`, when sound is on.
    void TryToPlay(const AudioClip& clip, float volume = 1.0f);
    // Attached to nothing: a building's own process calls it.
    void OnBuildingProccess() { TryToPlay(_buildingProccess); }

    // The volume of an impact at squared distance `sqrDistance` from the player.
    static float DistanceVolume(float sqrDistance);
    // Steps and hurts take turns: the index moves on before playing and wraps at the end, so
    // from 0 the second clip of a list sounds first. Returns the new index; an empty list keeps it.
    static int NextInTurn(int index, std::size_t count);
    int FootstepNumber() const { return _footstepNumber; }
    int HurtNumber() const { return _hurtNumber; }
    AudioClip LastHurt() const { return _lastHurt; }

    void SetEvents() override;
    void ClearEvents() override;

    // The handlers, public so the events' publishers can be stood in for.
    void OnFootstep(Vector3 position);
    void OnDamage();
    void OnChangeSurface(const std::vector<AudioClip>& clips);
    void OnConsume(Item* item);
    void OnRepair(ItemFilterType category);
    void OnStartAim();
    void OnFinishAim();
    void OnShot();
    void OnRifleBulletHit(Vector3 point);
    void OnArrowHit(Vector3 point);
    void OnAddingFuel();
    void OnCollect(bool individual, const AudioClip& clip);
    void OnLowNeed(NeedType need);
    void OnCraft(Receipt* receipt);

    static void Describe(TypeBuilder<SoundSystem>& t);

protected:
    void AfterInit() override;
    void OnDestroy() override;

private:
    // A clip of the list at `index`; an empty list or a bad index plays nothing, with a warning.
    void PlayFromList(const std::vector<AudioClip>& clips, std::size_t index, std::string_view list, float volume = 1.0f);
    void PlayRandom(const std::vector<AudioClip>& clips, std::string_view list);
    void PlayAtDistance(const AudioClip& clip, Vector3 point);
    // The kind of weapon in the player's hand; None without one.
    static int HeldWeaponKind(bool requireWeaponCategory);

    int _footstepNumber = 0;
    int _hurtNumber = 0;
    // Real time, as eating may happen in a window that holds the game's clock.
    float _lastConsumeSound = -MinDelayBetweenConsuming;
    AudioClip _lastHurt; // shown in the dump as the hurt last played
    EventConnections _wiring;
};

} // namespace fp
