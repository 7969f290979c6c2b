// A trip as a player makes it: into the first scene's travel zone, yes in its dialog, the loading
// scene's card and continue button, then the second scene at the arrival point kept for trips
// from the first, with the game saved before leaving.
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fp::test {
namespace {

class TravelScenario : public ::testing::Test {
protected:
    int Run(const std::string& args) const { return RunGame(root, args); }
    Json Dump(const std::string& name) const { return Json::parse(Slurp(root.Path() / (name + ".json"))); }
    static Json Position(const Json& dump, const std::string& path) {
        const Json* o = DumpObject(dump, path);
        return o ? (*o)["position"] : Json{};
    }
    TempFolder root{"fp-travel"};
};

TEST_F(TravelScenario, TheZoneAsksSavesAndTheLoadingCardLeadsToTheArrivalPoint) {
    const std::string d = root.Path().string() + "/";
    std::ofstream(root.Path() / "play.txt") << "wait 0.5\n"
                                        "click \"UI/FTUE Panel/Accept Button\"\n"
                                        "wait 1.5\n"
                                        "key down D\n"
                                        "wait 4\n"
                                        "key up D\n"
                                        "wait 0.5\n"
                                        "dump \"" << d << "asked.json\"\n"
                                        "click \"Confirmation UI/Panel/Yes Button\"\n"
                                        "wait 3\n"
                                        "dump \"" << d << "loading.json\"\n"
                                        "click \"UI/Continue Button\"\n"
                                        "wait 3\n"
                                        "dump \"" << d << "arrived.json\"\n";
    const std::string data = "--data-dir '" + d + "data'";
    ASSERT_EQ(Run("--headless --no-tutorial " + data + " --scene SCENE_01 --script '" + d + "play.txt'"), 0) << Slurp(root.Path() / "err.txt");

    const Json asked = Dump("asked"), loading = Dump("loading"), arrived = Dump("arrived");
    ASSERT_EQ(asked["scenes"], Json::array({"SCENE_01"}));
    const Json* zone = DumpFields(asked, "Travel Zone", "TransitionObject");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ((*zone)["_isAsking"], true);
    const Json* dialog = DumpFields(asked, "Confirmation UI", "ConfirmationWindow");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ((*dialog)["_isOpen"], true);
    const float savedX = Position(asked, "Player")["x"].get<float>();
    EXPECT_GT(savedX, 9.0f);

    // The loading scene: the card of the place ahead and, on a first trip, a shop hint.
    ASSERT_EQ(loading["scenes"], Json::array({"Transition Scene"}));
    const Json* card = DumpFields(loading, "UI", "SceneTransition");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ((*card)["_fromSceneName"], "SCENE_01");
    EXPECT_EQ((*card)["_toSceneName"], "SCENE_02");
    EXPECT_EQ((*card)["_hintShown"].get<std::string>().rfind("ShopHints_", 0), 0u);
    const Json* name = DumpFields(loading, "UI/Card/Name", "Text");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ((*name)["text"], "Old Mine Shaft");

    // Arrived where the second scene receives players from the first.
    ASSERT_EQ(arrived["scenes"], Json::array({"SCENE_02"}));
    const Json at = Position(arrived, "Player");
    EXPECT_NEAR(at["x"].get<float>(), 0.0f, 0.2f);
    EXPECT_NEAR(at["z"].get<float>(), -12.0f, 0.2f);

    // The save made on yes: the first scene, where the player stood in the zone.
    ASSERT_EQ(Run("--print-record PlayerLocaltionData " + data), 0) << Slurp(root.Path() / "err.txt");
    const Json record = Json::parse(Slurp(root.Path() / "out.txt"));
    EXPECT_EQ(record["CurrentScene"], "SCENE_01");
    EXPECT_NEAR(record["CurrentPositionOnScene"]["Position"]["x"].get<float>(), savedX, 0.3f);
}

// The body and the feet's sensor enter the zone a step apart: a "no" holds while the player walks
// on inside, and only going out and coming back asks again.
TEST_F(TravelScenario, NoInTheDialogHoldsUntilThePlayerHasLeftTheZoneAndComeBack) {
    const std::string d = root.Path().string() + "/";
    std::ofstream(root.Path() / "play.txt") << "wait 0.5\n"
                                        "click \"UI/FTUE Panel/Accept Button\"\n"
                                        "wait 1.5\n"
                                        "key down D\nwait 4\nkey up D\nwait 0.5\n"
                                        "click \"Confirmation UI/Panel/No Button\"\n"
                                        "wait 0.5\n"
                                        "key down D\nwait 0.6\nkey up D\nwait 0.5\n"
                                        "dump \"" << d << "inside.json\"\n"
                                        "key down A\nwait 1.5\nkey up A\nwait 0.5\n"
                                        "dump \"" << d << "outside.json\"\n"
                                        "key down D\nwait 2\nkey up D\nwait 0.5\n"
                                        "dump \"" << d << "back.json\"\n";
    ASSERT_EQ(Run("--headless --no-tutorial --data-dir '" + d + "data' --scene SCENE_01 --script '" + d + "play.txt'"), 0)
        << Slurp(root.Path() / "err.txt");
    struct Stop {
        const char* dump;
        bool inZone;
        bool asking;
    } stops[] = {{"inside", true, false}, {"outside", false, false}, {"back", true, true}};
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.dump);
        const Json dump = Dump(stop.dump);
        const Json* zone = DumpFields(dump, "Travel Zone", "TransitionObject");
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ((*zone)["_isAsking"], stop.asking);
        EXPECT_EQ(Position(dump, "Player")["x"].get<float>() + 0.4f > 10.5f, stop.inZone) << "the zone starts at x 10.5; the body reaches 0.4 ahead of its centre";
    }
}

} // namespace
} // namespace fp::test
