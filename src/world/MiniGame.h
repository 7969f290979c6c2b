// Frostpath: the close-up puzzles' shared part: the entry checks (items held, an hour of the day),
// the switch into the puzzle's own camera and window with the game paused and the cursor free,
// and the way out, left unsolved or solved for good. The kinds (safe, lock, batteries, cables)
// build their puzzle on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/QuestActionTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace fp {

class Animator;
class AudioSource;
class Camera;
class Collider;
class Item;
class MiniGameUI;
class Quest;
struct AudioClip;

// The items a puzzle needs held; the counts run parallel to the items.
struct MiniGameItemNeeds {
    FP_RECORD(MiniGameItemNeeds)
    bool IsDeleteItemsOnFinish = false;
    std::vector<Item*> Items;
    std::vector<int> Counts;
    // Every listed item held at least in its count; an item without a count needs none.
    bool AreHeld(const std::function<int(const Item*)>& heldCount) const;
    static void Describe(TypeBuilder<MiniGameItemNeeds>& t);
};

// The hours of the day a puzzle can be entered, both ends included; it does not wrap past
// midnight, so a start after the end is never open.
struct MiniGameTimeNeed {
    FP_RECORD(MiniGameTimeNeed)
    int StartHour = 0;
    int EndHour = 23;
    bool IsOpenAt(int hour) const { return StartHour <= hour && hour <= EndHour; }
    static void Describe(TypeBuilder<MiniGameTimeNeed>& t);
};

// A part the pointer works in the close-up view (a keypad button, a battery, a cable end): the
// open puzzle tells it when a press lands on its collider and when that press lets go.
class IMiniGamePointerTarget {
public:
    virtual ~IMiniGamePointerTarget() = default;
    virtual void OnPointerDown() = 0;
    virtual void OnPointerUp() {}
};

class MiniGame : public Component, public IEventable {
    FP_TYPE(MiniGame, Component)
public:
    static constexpr const char* AppearState = "Appear";

    Handle<Camera> _camera;                 // the close-up; off while the puzzle is closed
    Handle<Animator> _closeUpLightAnimator; // its bool AppearState lights the close-up
    Handle<Collider> _interactionCollider;  // what the look-ray aims at
    std::string _miniGameUITemplate;        // the window opened on entering
    std::string ThoughtNotReady_Code;       // text key of the thought when entry is refused
    bool _useInventoryCheck = false;
    MiniGameItemNeeds _itemsToCheck;
    bool _useTimeCheck = false;
    MiniGameTimeNeed _timeNeed;

    const std::string& NotReadyCode() const { return ThoughtNotReady_Code; }

    // The quest chain makes the puzzle of its current quest aimable.
    virtual void EnableMiniGame();
    // False, changing nothing, when solved or when an entry check fails.
    virtual bool TryToEnterMiniGame();
    // Solved: the view closes for good and the puzzle can no longer be aimed at.
    virtual void OnFinishMiniGame();
    virtual void OnNewQuest(Quest* quest, int questNumber) { (void)quest, (void)questNumber; }
    // The solved look without playing it, for the puzzles of quests the chain has passed.
    virtual void LoadOpenState();

    bool IsFinished() const { return _isFinished; }
    bool IsOpen() const { return static_cast<bool>(_ui); }
    GameObject* Window() const { return _ui.Get(); }

    void SetEvents() override;
    void ClearEvents() override;
    // While open: hands pointer presses on the puzzle's parts to them.
    void Update() override;

    static inline Event<> OnStartMiniGame;
    // Left unsolved (and by the safe on success as well).
    static inline Event<> OnExitMiniGameEvent;
    static inline Event<> OnFinishMiniGameEvent;
    // Each kind raises it once when solved, with its own quest kind; the quest chain counts it.
    static inline Event<QuestActionTypes> OnCompleteMiniGame;

    // The pointer as the puzzles read it: the first finger when one is down, else the mouse.
    struct Pointer {
        bool down = false, held = false, up = false;
        Vector2 position{0, 0};
    };
    static Pointer PrimaryPointer();

    static void Describe(TypeBuilder<MiniGame>& t);

protected:
    // Leaves the view unsolved; the kind has already reset its puzzle.
    virtual void ExitMiniGame();
    virtual void ClearMiniGameProgress() {}
    // The open window's base, for the kind's exit handler.
    MiniGameUI* WindowUI() const;

    // Sounds and pulses obey the player's settings.
    static bool SoundOn();
    static void PlayOnce(AudioSource* source, const AudioClip& clip, float volume = 1);
    static void LightPulse();
    static void MediumPulse();

    Handle<GameObject> _ui;
    bool _isFinished = false;

private:
    void CloseView();
    EventConnections _wiring;
    Handle<GameObject> _pressedPart;
};

} // namespace fp
