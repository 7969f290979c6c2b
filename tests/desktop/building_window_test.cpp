// Placing structures and the messages HUD in a real window on the first scene: a thought and an
// item popup over a shelter preview on open ground (drawn in the valid colour), the same preview
// refused in the camp beside its shelter, and a built shelter worn to a later stage beside the
// camp's own. The pictures stay in desktop-shots/ for a person to look at.
#include "desktop/InProcessWindow.h"

#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "player/Vision.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "screens/CharacterThought.h"
#include "screens/ExchangeResourceManager.h"
#include "screens/MessagesUI.h"
#include "world/BuildingControlView.h"
#include "world/BuildingDummy.h"
#include "world/BuildingHandler.h"
#include "world/Shelter.h"
#include "world/ShelterView.h"

namespace fp {
namespace {

// Share of the picture's pixels in a box (fractions of the picture) that are clearly of a hue.
float Share(const test::Picture& p, float x0, float y0, float x1, float y1, bool green) {
    int n = 0, hits = 0;
    for (int y = static_cast<int>(y0 * p.h); y < static_cast<int>(y1 * p.h); ++y)
        for (int x = static_cast<int>(x0 * p.w); x < static_cast<int>(x1 * p.w); ++x) {
            const uint8_t* c = &p.pixels[(static_cast<size_t>(y) * p.w + x) * 4];
            ++n;
            hits += green ? (c[1] > c[0] + 40 && c[1] > c[2] + 30) : (c[0] > c[1] + 60 && c[0] > c[2] + 50);
        }
    return n ? static_cast<float>(hits) / n : 0;
}

TEST(BuildingWindow, ThePreviewValidAndRefusedAThoughtAPopupAndAWornShelter) {
    switch (test::NeedDisplay("BuildingWindow.*")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    test::WindowedGame game("building-window");
    Engine& engine = game.engine;
    ASSERT_TRUE(game.open) << "no window";
    Services::Localization().LoadCsv(std::string(FROSTPATH_SOURCE_CONTENT) + "/Localization.csv");
    engine.LoadSceneNow("SCENE_01");
    game.Frames(90); // past the scene's wiring and the first seconds without thoughts
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_NE(hub, nullptr);
    BuildingHandler& builder = *hub->BuildHandler();
    Transform& camera = *hub->HandsView()->GetTransform().Parent();
    // Stands still at a spot facing +Z, looking down.
    const auto stand = [&](const Vector3& at, float down) {
        hub->Controller()->SetEnabled(false);
        hub->GetTransform().SetPosition({at.x, 0.62f, at.z});
        hub->GetTransform().SetEulerAngles({0, 0, 0});
        camera.SetLocalEulerAngles({down, 0, 0});
    };

    // Open ground: the preview in the valid colour, the building buttons, a thought and a popup.
    stand({-4, 0, -10}, 22);
    hub->OnStartBuilding(BuildingTypes::Shelter);
    game.Frames(30);
    ASSERT_NE(builder.CurrentDummy(), nullptr);
    EXPECT_EQ(builder.CurrentDummy()->Painted()->Name(), "BuildingPreviewCorrect");
    EXPECT_TRUE(engine.FindFirst<BuildingControlView>(true)->IsActive());
    EXPECT_TRUE(hub->Thought("A good spot for the night."));
    hub->ResourceThought("Wood", -10);
    game.Frames(8);
    const test::Picture valid = game.Shot("building-valid.png");
    EXPECT_GT(Share(valid, 0.35f, 0.35f, 0.65f, 0.75f, true), 0.15f) << "the preview is not drawn in green";
    const GameObject* bubble = engine.FindByPath("UI/Information UI/Thought/Panel", true);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->ActiveInHierarchy());
    EXPECT_EQ(hub->MessagesUI()->Popups()->ShownCount(), 1);

    // In the camp, against its shelter: refused, in red.
    builder.OnCancel();
    game.Frames(60); // the thought fades
    stand({7, 0, 3.5f}, 22);
    hub->OnStartBuilding(BuildingTypes::Shelter);
    game.Frames(30);
    BuildingDummy& refused = *builder.CurrentDummy();
    EXPECT_GE(refused.TouchedCount(), 3);
    EXPECT_EQ(refused.Painted()->Name(), "BuildingPreviewWrong");
    const test::Picture wrong = game.Shot("building-refused.png");
    EXPECT_GT(Share(wrong, 0.35f, 0.35f, 0.65f, 0.75f, false), 0.15f) << "the refused preview is not drawn in red";

    // A shelter built on open ground and worn for 17 hours, beside the camp's own.
    builder.OnCancel();
    stand({-2, 0, -4}, 35);
    hub->OnStartBuilding(BuildingTypes::Shelter);
    game.Frames(30);
    builder.OnBuild();
    GameObject* built = builder.LastBuilt();
    ASSERT_NE(built, nullptr);
    game.Frames(2);
    for (int hour = 0; hour < 17; ++hour) TimeSystem::NewHour.Raise(hour);
    EXPECT_EQ(built->GetComponent<ShelterView>()->ShownStage(), 2);
    stand({-1, 0, -10}, 6);
    hub->GetTransform().SetEulerAngles({0, 12, 0});
    game.Frames(10);
    game.Shot("shelters.png");
}

} // namespace
} // namespace fp
