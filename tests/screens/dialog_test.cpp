// The shared yes/no dialog, the on/off switch and the HUD tooltip.
#include "engine/core/Engine.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "screens/ConfirmationWindow.h"
#include "screens/DescriptionPanelUI.h"
#include "screens/HealthView.h"
#include "screens/NeedsView.h"
#include "screens/SwitchButton.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fp::test {
namespace {

// The members are built in this order and destroyed in reverse: the folder exists before the
// services take its path, and the engine goes before both. The journal gathers every event in
// order of arrival, so a test compares one whole sequence and catches a missing, extra or
// misplaced answer.
struct Dialog : ::testing::Test {
    TempFolder temp{"fp-dialog"};
    ScopedServices services{temp.Path()};
    Engine engine;
    ConfirmationWindow* dialog = nullptr;
    std::vector<std::string> journal;
    EventConnections wiring;

    // The texts and the language are set before the dialog is made, since the tests compare its
    // header with the English wording. The hide event is static and shared by the class, while the
    // three answers belong to this one dialog.
    Dialog() {
        Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
        Services::Localization().SetLanguage("English");
        engine.NewEmptyScene("Dialog");
        dialog = engine.Instantiate("Confirmation UI")->GetComponent<ConfirmationWindow>();
        wiring.Add(ConfirmationWindow::OnHideConfirmationWindow, [this](ConfirmationTypes) { journal.push_back("hidden"); });
        wiring.Add(dialog->OnApprove, [this] { journal.push_back("yes"); });
        wiring.Add(dialog->OnApproveTutorial, [this](bool tick) { journal.push_back(tick ? "tick" : "no tick"); });
        wiring.Add(dialog->OnCancel, [this] { journal.push_back("no"); });
    }
    // The handlers capture this fixture and the hide event outlives it, so the connections are
    // dropped before the journal is destroyed.
    ~Dialog() override { wiring.Reset(); }
    // Adding a half rounds to the nearest whole frame: 0.35 s gives 21 frames and 0.1 s gives 6,
    // even if the float product falls just under the whole number.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); }
    std::string Text(const char* path) const {
        // The qualified name is needed because this method hides the component type of the same
        // name. The path starts below the dialog's root and must exist.
        return dialog->GetTransform().Find(path)->GetGameObject().GetComponent<fp::Text>()->text;
    }
    GameObject& Panel() const { return dialog->GetTransform().Find("Panel")->GetGameObject(); }
};

TEST_F(Dialog, ATripNamesTheLocationAndTheAnswerClosesBeforeItsHandlersRun) {
    dialog->Init(ConfirmationTypes::SceneTransition, "SCENE_04", false);
    EXPECT_EQ(Text("Panel/Header"), "Travel to Radio Station");
    EXPECT_FALSE(dialog->GetTransform().Find("Panel/Tutorial Toggle")->GetGameObject().ActiveSelf());
    // These 21 frames let the opening finish, so the backdrop is at its final alpha and the panel
    // at full size.
    Seconds(0.35f);
    EXPECT_NEAR(dialog->GetComponent<Image>()->color.a, ConfirmationWindow::BackAlpha, 1e-3f);
    EXPECT_EQ(Panel().GetTransform().LocalScale(), Vector3(1, 1, 1));

    dialog->Cancel();
    // No frame has run since the cancel, so both events were raised inside the call itself; only
    // the look of the closing needs the time that follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden", "no"}));
    Seconds(0.35f);
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_FALSE(dialog->GetComponent<Image>()->Enabled());

    dialog->Init(ConfirmationTypes::SceneTransition, "Nowhere", false); // no "_Name" key: the raw name
    EXPECT_EQ(Text("Panel/Header"), "Travel to Nowhere");
}

TEST_F(Dialog, TheTickIsKeptBetweenQuestionsAndReportedBeforeTheApproval) {
    dialog->Init(ConfirmationTypes::NewGame, "", true);
    // One click takes the tick from off to on. Nothing clicks it again, so the second "tick" in
    // the journal can come only from the kept state.
    dialog->TutorialButtonClick();
    dialog->Approve();
    dialog->Init(ConfirmationTypes::NewGame, "", true);
    EXPECT_TRUE(dialog->GetTransform().Find("Panel/Tutorial Toggle/Mark")->GetGameObject().ActiveSelf());
    dialog->Approve();
    // Without the tick box the tick is not reported.
    dialog->Init(ConfirmationTypes::ExitFromMainMenu, "", false);
    dialog->Approve();
    // Each approval adds its own group: three entries for each of the two questions with the box,
    // then two for the last one, whose false argument hides the box.
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden", "tick", "yes", "hidden", "tick", "yes", "hidden", "yes"}));
}

// A caller that is gone before the answer: its handlers went with its connections.
struct Caller : Component {
    FP_TYPE(Caller, Component)
public:
    EventConnections dialogWiring;
    int* answers = nullptr;
    // Resetting the connections here is what takes the handler off the dialog's event, which lives
    // on after this component.
    void OnDestroy() override { dialogWiring.Reset(); }
    static void Describe(TypeBuilder<Caller>&) {}
};
FP_REGISTER(Caller);

TEST_F(Dialog, AHandlerOfACallerThatWasDestroyedIsNeverReached) {
    int answers = 0;
    GameObject* object = engine.CreateObject("Caller");
    Caller* caller = object->AddComponent<Caller>();
    dialog->Init(ConfirmationTypes::Stuck, "", false);
    caller->dialogWiring.Add(dialog->OnApprove, [&answers] { ++answers; });
    Object::Destroy(object);
    // Frames run between the destruction and the answer, so OnDestroy has had its turn before the
    // approval is raised.
    Seconds(0.1f);
    dialog->Approve();
    EXPECT_EQ(answers, 0);
}

TEST(SwitchButtonTest, AHiddenSwitchKeepsItsLookAndRaisesNothing) {
    Engine engine;
    engine.NewEmptyScene("Switch");
    GameObject* object = engine.CreateObject("Switch");
    object->SetActive(false);
    SwitchButton* button = object->AddComponent<SwitchButton>();
    button->_toggle = object->AddComponent<Toggle>();
    // The starting state is set without a notification, so the count of clicks begins from a quiet
    // switch.
    button->_toggle->SetIsOnWithoutNotify(false);
    int clicks = 0;
    EventConnections wiring;
    wiring.Add(button->Click, [&clicks] { ++clicks; });
    button->SetState(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsOn());
    object->SetActive(true);
    GameObject* handle = engine.CreateObject("Handle", &object->GetTransform());
    button->_handle = handle->AddComponent<RectTransform>();
    button->_handle->anchoredPosition = Vector2(40, 0);
    button->_background = object->AddComponent<Image>();
    // Awake is called by hand because the handle and the background were assigned after the
    // component was added.
    button->Awake(); // takes the off look and the handle's home from the images and the handle
    button->SetState(true);
    // Exactly one click: the earlier SetState on the hidden object added none, and setting the
    // state of a visible switch raises the event just as a tap would.
    EXPECT_EQ(clicks, 1);
    // The on look comes over the switch's times: the handle slides to the other side.
    engine.RunFrames(12, 1.0f / 60);
    EXPECT_EQ(button->_background->color, button->_backgroundActiveColor);
    EXPECT_EQ(button->_handle->anchoredPosition, Vector2(-20, 0));
}

// The clock of this test: taps at 0 s and 1 s, a check at 4.2 s, which is 3.2 s after the second
// tap, and a check at 5.4 s, which is 4.4 s after it.
TEST(DescriptionPanel, ALaterTapKeepsTheTooltipUntilFourSecondsAfterIt) {
    Engine engine;
    engine.NewEmptyScene("Tooltip");
    GameObject* root = engine.CreateObject("Description Panel");
    GameObject* bubble = engine.CreateObject("Bubble", &root->GetTransform());
    DescriptionPanelUI* tooltip = root->AddComponent<DescriptionPanelUI>();
    tooltip->_descriptionPanel = bubble;
    tooltip->_descriptionText = bubble->AddComponent<Text>();
    tooltip->SetEvents();
    auto seconds = [&engine](float s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); };

    HealthView::OnDescriptionClick.Raise(Vector3(100, 900, 0), "Health");
    seconds(1);
    NeedsView::OnDescriptionClick.Raise(Vector3(100, 800, 0), "Hunger");
    // The root moves to the tapped point, while the bubble under it is what gets switched on and
    // off.
    EXPECT_EQ(root->GetTransform().Position(), Vector3(100, 800, 0));
    EXPECT_EQ(tooltip->_descriptionText->text, "Hunger");
    seconds(3.2f); // the first tap's hide finds 3 s since the second
    EXPECT_TRUE(bubble->ActiveSelf());
    seconds(1.2f);
    EXPECT_FALSE(bubble->ActiveSelf());

    NeedsView::OnDescriptionClick.Raise(Vector3(0, 0, 0), "Thirst");
    tooltip->HideImmediately();
    // This is far short of the four seconds, so the timer cannot be what hid the bubble.
    seconds(0.35f);
    EXPECT_FALSE(bubble->ActiveSelf());
    // The tap events are static, so the tooltip must leave them before its engine is gone.
    tooltip->ClearEvents();
}

} // namespace
} // namespace fp::test
