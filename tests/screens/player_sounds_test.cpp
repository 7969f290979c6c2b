// The player's own sounds: steps and hurts in turn, the surface's list, impacts by distance,
// the gap between two consume sounds, the repair and low-need clips, and the sound setting.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/Settings.h"
#include "items/InventoryDragHandler.h"
#include "items/ItemKinds.h"
#include "player/HealthController.h"
#include "player/ItemUsageController.h"
#include "player/NeedType.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/SurfaceHandler.h"
#include "screens/NeedThought.h"
#include "screens/SoundSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fp::test {
namespace {

// Builds a sound system with short clip lists in an empty scene. Sounds are triggered through the
// game's static events, and the silent backend records which clips were played and how loud.
struct PlayerSounds : ::testing::Test {
    TempFolder temp{"fp-player-sounds"};
    ScopedServices services{temp.Path()};
    Engine engine;
    SilentAudioBackend* out = nullptr;
    SoundSystem* sounds = nullptr;
    Settings* settings = nullptr;

    PlayerSounds() {
        engine.NewEmptyScene("Sounds");
        out = AudioSystem::Current().Silent();
        settings = engine.CreateObject("Settings")->AddComponent<Settings>();
        GameObject* system = engine.CreateObject("Sound System");
        // The source is added before the sound system, so it is already on the object when that
        // component is created.
        system->AddComponent<AudioSource>()->playOnAwake = false;
        sounds = system->AddComponent<SoundSystem>();
        sounds->_footsteps = {"Snow A", "Snow B", "Snow C"};
        sounds->_hurts = {"Ouch A", "Ouch B"};
        // The position in the list belongs to a need: Temperature plays "Shiver" and Hunger plays
        // "Growl".
        sounds->_onLowNeeds = {"Shiver", "Yawn", "Dry", "Growl"};
        sounds->_inventoryRepairTool = "Fix Tool";
        sounds->_inventoryRepairWeapon = "Fix Weapon";
        sounds->_inventoryRepairCloth = "Fix Cloth";
        sounds->SetEvents();
        Frames(1);
        // Drops what the start-up frame may have played, so a test begins with an empty history.
        out->ClearHistory();
    }
    // Takes the handlers off the static events while the sound system still exists; the engine is
    // destroyed only after this body has run.
    ~PlayerSounds() override { sounds->ClearEvents(); }

    void Frames(int n) { engine.RunFrames(n, 1.0f / 60); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // The clips heard since the last call.
    std::vector<std::string> Heard() {
        // Runs a frame before reading, so a sound raised just before the call is included. Reading
        // also empties the history.
        Frames(1);
        std::vector<std::string> clips;
        for (const auto& played : out->History()) clips.push_back(played.clip);
        out->ClearHistory();
        return clips;
    }
    // Raises all the steps within one frame, yet each is expected to be recorded as a clip of its
    // own.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) RigidbodyFirstPersonController::OnFootstep.Raise(Vector3(0, 0, 0));
    }
};

using Clips = std::vector<std::string>;

TEST_F(PlayerSounds, StepsAndHurtsTakeTurnsStartingFromTheSecondClip) {
    Steps(3);
    // The turn moves on before it plays: from 0 to 1 for "Snow B", to 2 for "Snow C", then round
    // to 0 for "Snow A". The two hurts below do the same: B, A, B.
    EXPECT_EQ(Heard(), (Clips{"Snow B", "Snow C", "Snow A"}));
    for (int i = 0; i < 3; ++i) HealthController::OnGettingOutsideDamage.Raise();
    EXPECT_EQ(Heard(), (Clips{"Ouch B", "Ouch A", "Ouch B"}));

    // A new surface restarts the turn on its own list.
    SurfaceHandler::OnChangeSurface.Raise(std::vector<AudioClip>{"Wood A", "Wood B"});
    Steps(2);
    EXPECT_EQ(Heard(), (Clips{"Wood B", "Wood A"}));
    Steps(1);
    // A plain frame instead of Heard, which would empty the history before the volume can be read
    // from its last entry.
    Frames(1);
    ASSERT_FALSE(out->History().empty());
    EXPECT_FLOAT_EQ(out->History().back().volume, SoundSystem::StepVolume);

    // A surface with no clips is silent rather than reading past its list.
    SurfaceHandler::OnChangeSurface.Raise(std::vector<AudioClip>{});
    // The step checked above is still in the history and would hide whether the empty surface was
    // silent.
    out->ClearHistory();
    Steps(2);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(PlayerSounds, ImpactsAreFullUpToAboutSevenUnitsAndFallWithTheSquaredDistance) {
    struct Case {
        float distance;
        float volume;
    };
    // The method takes the squared distance and matches 50 divided by it, capped at 1: 7 units
    // give 50 / 49, so full volume; 10 give 50 / 100 = 0.5 and 20 give 50 / 400 = 0.125. The cap
    // ends at the root of 50, about 7.07.
    for (const Case c : {Case{0, 1}, Case{5, 1}, Case{7.0f, 1}, Case{10, 0.5f}, Case{std::sqrt(200.0f), 0.25f}, Case{20, 0.125f}})
        EXPECT_NEAR(SoundSystem::DistanceVolume(c.distance * c.distance), c.volume, 1e-4f) << c.distance;
}

TEST_F(PlayerSounds, EatingAgainWithinASecondIsSilent) {
    Food bread;
    bread.ConsumeSound = "Munch";
    Food water;
    water.ConsumeSound = "Gulp";
    ItemUsageController::OnConsumeItem.Raise(&bread);
    Seconds(0.8f);
    // A different item 0.8 s later is silent as well, so the gap is shared by all that is
    // consumed. Its sound is dropped, not played late.
    ItemUsageController::OnConsumeItem.Raise(&water);
    EXPECT_EQ(Heard(), (Clips{"Munch"}));
    // Now 2 s after the bread and 1.2 s after the refused water, so the gap is over counted from
    // either.
    Seconds(1.2f);
    ItemUsageController::OnConsumeItem.Raise(&water);
    EXPECT_EQ(Heard(), (Clips{"Gulp"}));
}

TEST_F(PlayerSounds, RepairsAndLowNeedsPickTheirOwnClip) {
    InventoryDragHandler::OnRepair.Raise(ItemFilterType::Instrument);
    InventoryDragHandler::OnRepair.Raise(ItemFilterType::Weapon);
    InventoryDragHandler::OnRepair.Raise(ItemFilterType::Cloth);
    InventoryDragHandler::OnRepair.Raise(ItemFilterType::Food); // nothing of its own
    EXPECT_EQ(Heard(), (Clips{"Fix Tool", "Fix Weapon", "Fix Cloth"}));
    NeedThought::OnLowValue.Raise(NeedType::Hunger);
    NeedThought::OnLowValue.Raise(NeedType::Temperature);
    EXPECT_EQ(Heard(), (Clips{"Growl", "Shiver"}));
    // Leaves two clips, so the need whose position lies past the end has none to play.
    sounds->_onLowNeeds.resize(2); // a list too short for thirst warns and stays silent
    NeedThought::OnLowValue.Raise(NeedType::Thirst);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(PlayerSounds, WithSoundOffNothingPlaysButTheSurfaceStillChanges) {
    settings->Data.Sound = false;
    sounds->TryToClick();
    Steps(1);
    HealthController::OnGettingOutsideDamage.Raise();
    // The surface is taken over even while sound is off. Otherwise steps would go on with the old
    // surface's clips once it is turned on.
    SurfaceHandler::OnChangeSurface.Raise(std::vector<AudioClip>{"Ice A", "Ice B", "Ice C"});
    EXPECT_TRUE(Heard().empty());

    // Setting the flag is enough: the sound system looks at it when asked to play, and no call to
    // refresh it is needed.
    settings->Data.Sound = true;
    sounds->TryToClick();
    Steps(1);
    // "Ice B" is the second clip of the new list, so the turn was restarted along with the silent
    // change of surface.
    EXPECT_EQ(Heard(), (Clips{"Click", "Ice B"}));
}

} // namespace
} // namespace fp::test
