// The buttons the walk of every template button cannot hold to a click, pressed where a player
// meets them: a level-up or a task's reward waiting, skill points to spend, the shop's goods and
// kit on show, a special offer popped up. Each press asks for the interface click exactly once and does its work; with
// the sound setting off a press is silent.
#include "economy/NotEnoughCoinsOfferUI.h"
#include "economy/OfferUI.h"
#include "economy/ShopGoods.h"
#include "economy/ShopUI.h"
#include "economy/SpecialOffers.h"
#include "economy/SpecialOffersUI.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/Settings.h"
#include "items/Item.h"
#include "progression/LevelUpWindow.h"
#include "progression/PlayerLevelSystem.h"
#include "progression/SkillSystem.h"
#include "progression/SkillsUI.h"
#include "progression/Task.h"
#include "progression/TaskRewardWindow.h"
#include "support/ConnectedDevice.h"
#include "support/InProcessGame.h"
#include "support/InterfaceClicks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace fp::test {
namespace {

struct WindowClicks : InProcessGame {
    WindowClicks() : InProcessGame("fp-window-clicks") {}
    Online online;

    // A returning player's game with a store that connects at once.
    void Boot(const std::string& scene) {
        std::ofstream(folder.Path() / "store_sandbox.json") << R"({"initSeconds": 0})";
        BootPastTheTutorial(scene);
    }
    template <class T>
    T* Find() const {
        return engine->FindFirst<T>(true);
    }
    // One press of the button at `path`, with the clicks it asked for.
    struct Press {
        const char* what;
        std::string path;
        std::function<void()> before; // what makes the button's window wait for the press
        std::function<bool()> done;   // what the press did
        int clicks = 1;
    };
    void Play(const Press& p) {
        SCOPED_TRACE(p.what);
        if (p.before) p.before();
        GameObject* object = engine->FindByPath(p.path, true);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        ASSERT_NE(button, nullptr) << p.path;
        ASSERT_TRUE(button->IsInteractable()) << p.path << " cannot be pressed";
        EXPECT_EQ(ClicksOfPress(*engine, *button), p.clicks);
        if (p.done) {
            EXPECT_TRUE(p.done());
        }
    }
};

TEST_F(WindowClicks, TheRewardWindowsClaimsClickOnceAndNotWithTheSoundOff) {
    Boot("SCENE_01");
    PlayerLevelSystem* level = PlayerLevelSystem::Instance();
    LevelUpWindow* levelUp = Find<LevelUpWindow>();
    TaskRewardWindow* task = Find<TaskRewardWindow>();
    ASSERT_TRUE(level && levelUp && task);
    Item* wood = engine->GetContent().Find<Item>("Wood");
    ASSERT_NE(wood, nullptr);
    auto newLevel = [&] {
        level->AddExpPoints(level->Level().TargetExperience - level->Level().Experience);
        Seconds(1.5f);
        ASSERT_TRUE(levelUp->IsOpen());
    };
    auto taskDone = [&](int number) {
        return [&, number] {
            TaskReward reward;
            reward.Items = {wood};
            reward.Counts = {2};
            task->Init(reward, number);
            Seconds(0.5f);
        };
    };
    auto levelUpClosed = [&] { return !levelUp->IsOpen(); };
    auto taskClosed = [&] { return !task->IsOpen(); };
    auto soundOff = [&] {
        newLevel();
        ASSERT_NE(Settings::Instance(), nullptr);
        Settings::Instance()->Data.Sound = false;
    };
    const std::string levelButtons = "UI/Information UI/Level Up Window/Panel/";
    const std::string taskButtons = "UI/Information UI/Task Reward Window/Panel/";
    const Press presses[] = {
        {"a level-up's plain claim", levelButtons + "Claim Button", newLevel, levelUpClosed},
        {"a level-up's claim after an advert", levelButtons + "Claim RV Button", newLevel, levelUpClosed},
        {"a task's plain claim", taskButtons + "Claim Button", taskDone(3), taskClosed},
        {"the first task's doubled claim, no advert", taskButtons + "Claim RV Button", taskDone(0), taskClosed},
        {"a task's claim after an advert", taskButtons + "Claim RV Button", taskDone(3), taskClosed},
        {"a level-up's claim with the sound off", levelButtons + "Claim Button", soundOff, levelUpClosed, 0},
    };
    for (const Press& p : presses) {
        Play(p);
        Seconds(3); // any advert asked for has ended
    }
}

// Points cannot be spent yet: the rows' plus and minus and the upgrade, reset and buy-points
// buttons change nothing, but each press answers like any other button.
TEST_F(WindowClicks, TheSkillsWindowOpensFromTheLevelBarAndEveryPressClicksOnceWhileSpendingWaits) {
    Boot("SCENE_01");
    PlayerLevelSystem* level = PlayerLevelSystem::Instance();
    LevelUpWindow* levelUp = Find<LevelUpWindow>();
    SkillsUI* skills = Find<SkillsUI>();
    ASSERT_TRUE(level && levelUp && skills && SkillSystem::Instance());
    for (int i = 0; i < 3; ++i) {
        level->AddExpPoints(level->Level().TargetExperience - level->Level().Experience);
        Seconds(1.5f);
        levelUp->OnClaimClicked();
    }
    ASSERT_EQ(level->AvailablePoints(), 3);
    const SkillAsset* bow = SkillSystem::Instance()->Skills(SkillCategories::Attack).at(0);
    auto nothingSpent = [&] {
        return skills->IsOpen() && skills->FreePoints() == 3 && level->AvailablePoints() == 3 && skills->LastPercent() == 0 &&
               SkillSystem::Instance()->Data().Level(SkillCategories::Attack, 0) == 0;
    };
    const std::string panel = "UI/Information UI/Skills Window/Panel/";
    const Press presses[] = {
        {"the level bar", "UI/Information UI/Level Bar", nullptr, [&] { return skills->IsOpen() && skills->FreePoints() == 3; }},
        {"a category", panel + "Categories/Attack", nullptr, [&] { return skills->CurrentCategory() == SkillCategories::Attack; }},
        {"a skill's row", panel + "Skills/Row 1", nullptr, [&] { return skills->CurrentSkill() == bow; }},
        {"its plus", panel + "Skills/Row 1/Plus", nullptr, nothingSpent},
        {"its minus", panel + "Skills/Row 1/Minus", nullptr, nothingSpent},
        {"upgrade", panel + "Upgrade Button", nullptr, nothingSpent},
        {"reset", panel + "Reset Button", nullptr, nothingSpent},
        {"buy points", panel + "Buy Points Button", nullptr, nothingSpent},
        {"close", panel + "Close Button", nullptr, [&] { return !skills->IsOpen(); }},
    };
    for (const Press& p : presses) Play(p);
}

TEST_F(WindowClicks, TheShopsItemCellsAndKitWindowClickOnceAndAPopupUpIgnoresTheNextCell) {
    Boot("SCENE_01");
    ShopUI* shop = Find<ShopUI>();
    OfferUI* kit = Find<OfferUI>();
    NotEnoughCoinsOfferUI* tooFew = Find<NotEnoughCoinsOfferUI>();
    ASSERT_TRUE(shop && kit && tooFew);
    shop->TryToShow();
    Seconds(0.5f);
    auto kitShown = [&] {
        engine->FindByPath("UI/Shop UI/Panel/Bottom/Offer Button")->GetComponent<Button>()->Press();
        Seconds(0.5f);
        ASSERT_TRUE(kit->IsOpen());
    };
    auto popupUp = [&](const std::string& panel) { return [this, panel] { return engine->FindByPath(panel, true)->ActiveSelf(); }; };
    auto popupGone = [&] { Seconds(2); };
    int category = -1;
    const auto shown = shop->OnCategoryButtonClick.Attach([&](int c) { category = c; });
    const std::string tile = "UI/Shop UI/Panel/Tiles/Tile 0/";
    const std::string offer = "UI/Shop UI/Offer/Layer/Panel/";
    // The kit's purchase last: the starter kit may bring coins.
    const Press presses[] = {
        {"an item of a good", tile + "Items/Cell 0", nullptr, popupUp(tile + "Item Info")},
        {"another item while the popup is up", tile + "Items/Cell 1", nullptr, nullptr, 0},
        {"a good's buy with too few coins", tile + "Buy Button", popupGone, [&] { return tooFew->IsOpen(); }},
        {"the coins the shop sells instead", "UI/Shop UI/Not Enough Coins/Panel/Get Coins Button", nullptr,
         [&] { return !tooFew->IsOpen() && category == static_cast<int>(GoodsCategories::Currency); }},
        {"an item of the kit", offer + "Items/Cell 0", kitShown, popupUp(offer + "Item Info")},
        {"the kit's close", offer + "Close Button", popupGone, [&] { return !kit->IsOpen() && shop->IsOpen(); }},
        {"the kit's buy", offer + "Buy Button", kitShown, [&] { return !kit->IsOpen(); }},
    };
    for (const Press& p : presses) Play(p);
    shop->OnCategoryButtonClick.Detach(shown);
}

TEST_F(WindowClicks, ASpecialOffersCellBuyAndCloseClickOnce) {
    Boot("SCENE_05"); // the hunter's offer pops up on arrival with no arrows
    SpecialOffers* offers = Find<SpecialOffers>();
    SpecialOffersUI* window = Find<SpecialOffersUI>();
    ASSERT_TRUE(offers && window);
    ASSERT_TRUE(window->IsOpen());
    const std::string panel = "Special Offers UI/Offer/Layer/Panel/";
    const Press presses[] = {
        {"an item of the offer", panel + "Items/Cell 0", nullptr,
         [&] { return engine->FindByPath(panel + "Item Info", true)->ActiveSelf(); }},
        {"the offer's buy", panel + "Buy Button", [&] { Seconds(2); }, [&] { return window->IsOpen(); }},
        {"the bought window's close", "Special Offers UI/Bought/Panel/Close Button", [&] { Seconds(1.5f); }, [&] { return window->IsOpen(); }},
        {"the offer's close", panel + "Close Button", nullptr, [&] { return !window->IsOpen() && !offers->IsOfferActive(); }},
    };
    for (const Press& p : presses) Play(p);
}

} // namespace
} // namespace fp::test
