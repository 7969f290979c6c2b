#include "UiFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace fp;
using namespace fp::test;

namespace {

const char* kPanel = R"({
  "name": "UI",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]}}],
     "children": [
      {"name": "Corner", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -20], "sizeDelta": [200, 100]}}]}]}
  ]
})";

GameObject* Row(UiFixture& f, GameObject* parent, const std::string& name, Vector2 size) {
    GameObject* g = f.engine.CreateObject(name, &parent->GetTransform());
    g->AddComponent<RectTransform>()->sizeDelta = size;
    return g;
}

} // namespace

TEST(UiLayout, RectanglesHangFromTheirAnchorsAndScaleWithTheScreen) {
    UiFixture f;
    f.Build(kPanel);
    EXPECT_EQ(f.ScreenRectOf("UI/Panel"), (Rect{{50, 50}, {1870, 1030}}));
    EXPECT_EQ(f.ScreenRectOf("UI/Panel/Corner"), (Rect{{60, 910}, {260, 1010}}));

    // Twice the reference height: everything doubles; the layout stays 1080 units high.
    Screen::SetSize(3840, 2160);
    EXPECT_EQ(f.ScreenRectOf("UI/Panel"), (Rect{{100, 100}, {3740, 2060}}));
    EXPECT_EQ(f.ScreenRectOf("UI/Panel/Corner"), (Rect{{120, 1820}, {520, 2020}}));
    // A wider screen of the same height keeps the scale (matched by height) and gains width.
    Screen::SetSize(2520, 1080);
    EXPECT_FLOAT_EQ(f.Find("UI")->GetComponent<Canvas>()->ScaleFactor(), 1.0f);
    EXPECT_EQ(f.ScreenRectOf("UI/Panel"), (Rect{{50, 50}, {2470, 1030}}));
}

TEST(UiLayout, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    UiFixture f;
    f.Build(kPanel);
    auto* corner = f.Find("UI/Panel/Corner")->GetComponent<RectTransform>();
    EXPECT_EQ(f.ScreenRectOf("UI/Panel/Corner").min, (Vector2{60, 910}));
    // Code that places the object by its Transform (relative to the parent's pivot) wins...
    corner->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(f.ScreenRectOf("UI/Panel/Corner").min, (Vector2{960, 440}));
    EXPECT_EQ(corner->anchoredPosition, (Vector2{910, -490}));
    // ...and so does code that sets the anchored position afterwards.
    corner->anchoredPosition = {10, -20};
    EXPECT_EQ(f.ScreenRectOf("UI/Panel/Corner").min, (Vector2{60, 910}));
    EXPECT_EQ(corner->GetTransform().Position(), (Vector3{60, 1010, 0}));
    // A widget built from a template and placed by its Transform straight away stays there.
    GameObject* popup = f.engine.InstantiateJson(Json::parse(R"({"name": "Popup", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [5, 5], "sizeDelta": [10, 10]}}]})"),
        "popup", &f.Find("UI/Panel")->GetTransform());
    popup->GetTransform().SetLocalPosition({-300, 200, 0});
    EXPECT_EQ(f.ScreenRectOf("UI/Panel/Popup").Center(), (Vector2{660, 740}));
    // So does one whose layout places it by "position" alone.
    GameObject* placed = f.engine.InstantiateJson(Json::parse(R"({"name": "Placed", "position": [100, 50, 0],
        "components": [{"type": "RectTransform", "fields": {"sizeDelta": [10, 10]}}]})"),
        "placed", &f.Find("UI/Panel")->GetTransform());
    EXPECT_EQ(placed->GetComponent<RectTransform>()->ScreenRect().Center(), (Vector2{1060, 590}));

    // A rectangle scaled to nothing cannot be hit.
    corner->GetGameObject().AddComponent<Image>();
    EXPECT_EQ(f.HitAt({100, 950}), "UI/Panel/Corner");
    corner->GetTransform().SetLocalScale({0, 0, 0});
    EXPECT_EQ(f.HitAt({100, 950}), "");
}

TEST(UiLayout, GridPlacesCellsRowByRowFromItsCorner) {
    UiFixture f;
    f.Build(kPanel);
    GameObject* panel = f.Find("UI/Panel");
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 20};
    grid->padding.left = 5;
    grid->padding.top = 7;
    for (int i = 0; i < 5; ++i) Row(f, panel, "Cell " + std::to_string(i), {30, 30});
    Row(f, panel, "Hidden", {30, 30})->SetActive(false);
    f.Find("UI/Panel/Corner")->SetActive(false);

    struct Case {
        GridConstraint constraint;
        int count;
        GridCorner corner;
        Vector2 cell4; // top-left of the fifth cell, from the panel's top-left, y down
    };
    const Case cases[] = {
        {GridConstraint::FixedColumnCount, 3, GridCorner::UpperLeft, {5 + 110, 7 + 120}},
        {GridConstraint::FixedColumnCount, 2, GridCorner::UpperLeft, {5, 7 + 240}},
        {GridConstraint::FixedColumnCount, 3, GridCorner::UpperRight, {5 + 110, 7 + 120}},
        {GridConstraint::FixedColumnCount, 3, GridCorner::LowerLeft, {5 + 110, 7}},
        {GridConstraint::Flexible, 0, GridCorner::UpperLeft, {5 + 4 * 110, 7}}, // 16 columns fit in 1820
    };
    const Rect panelRect = f.ScreenRectOf("UI/Panel");
    for (const Case& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startCorner = c.corner;
        f.Frames(1);
        const Rect cell = f.ScreenRectOf("UI/Panel/Cell 4");
        EXPECT_EQ(cell.Size(), (Vector2{100, 100}));
        EXPECT_EQ((Vector2{cell.min.x - panelRect.min.x, panelRect.max.y - cell.max.y}), c.cell4)
            << "constraint " << EnumName(c.constraint) << " " << c.count << " from " << EnumName(c.corner);
    }
    // Switched off, the grid leaves the cells where it put them.
    grid->SetEnabled(false);
    grid->cellSize = {50, 50};
    f.Frames(1);
    EXPECT_EQ(f.ScreenRectOf("UI/Panel/Cell 4").Size(), (Vector2{100, 100}));
}

TEST(UiLayout, ColumnWithFitterGrowsWithItsRows) {
    UiFixture f;
    f.Build(kPanel);
    GameObject* panel = f.Find("UI/Panel");
    GameObject* list = Row(f, panel, "List", {300, 0});
    auto* rect = list->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1.0f};
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->padding.top = column->padding.bottom = 5;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    column->childAlignment = TextAnchor::UpperCenter;
    list->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    Row(f, list, "A", {100, 40});
    GameObject* text = Row(f, list, "B", {100, 0});
    auto* label = text->AddComponent<Text>();
    label->text = "two\nlines";
    label->fontSize = 20; // 24 units a line
    f.Frames(1);

    EXPECT_FLOAT_EQ(rect->Size().y, 5 + 40 + 10 + 48 + 5);
    const Rect listRect = f.ScreenRectOf("UI/Panel/List");
    const Rect b = f.ScreenRectOf("UI/Panel/List/B");
    EXPECT_EQ(b.Size(), (Vector2{100, 48}));
    EXPECT_FLOAT_EQ(listRect.max.y - b.max.y, 5 + 40 + 10);
    EXPECT_FLOAT_EQ(b.Center().x, listRect.Center().x);

    // A hidden row takes no room.
    f.Find("UI/Panel/List/A")->SetActive(false);
    f.Frames(1);
    EXPECT_FLOAT_EQ(rect->Size().y, 5 + 48 + 5);
}

TEST(UiLayout, ConversionsBetweenScreenRectangleAndWorld) {
    UiFixture f;
    f.Build(kPanel);
    auto* corner = f.Find("UI/Panel/Corner")->GetComponent<RectTransform>();
    Vector2 local;
    // The corner's pivot is its top-left at screen (60, 1010).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*corner, {70, 1000}, nullptr, local));
    EXPECT_EQ(local, (Vector2{10, -10}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*corner, {70, 1000}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*corner, {70, 1020}));

    // A camera at the origin looking down +Z with a 90 degree view: a point straight ahead
    // lands in the screen centre, one to the right and up by its distance at the corner.
    CameraView camera;
    camera.view = glm::lookAtLH(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 1, 0});
    camera.projection = glm::perspectiveLH(glm::radians(90.0f), 1920.0f / 1080.0f, 0.1f, 100.0f);
    struct Case {
        Vector3 world;
        std::optional<Vector2> screen;
    };
    const float aspect = 1920.0f / 1080.0f;
    const Case cases[] = {
        {{0, 0, 10}, Vector2{960, 540}},
        {{10 * aspect, 10, 10}, Vector2{1920, 1080}},
        {{-5 * aspect, 0, 10}, Vector2{480, 540}},
        {{0, 0, -10}, std::nullopt}, // behind the camera
    };
    for (const Case& c : cases) {
        const auto s = RectTransformUtility::WorldToScreenPoint(&camera, c.world);
        ASSERT_EQ(s.has_value(), c.screen.has_value());
        if (s) {
            EXPECT_NEAR(s->x, c.screen->x, 0.01f);
            EXPECT_NEAR(s->y, c.screen->y, 0.01f);
        }
    }
    // And back: the ray through a pixel passes through the points that land on it.
    Vector3 origin, direction;
    RectTransformUtility::ScreenPointToRay(camera, {480, 540}, origin, direction);
    const Vector3 expected = glm::normalize(Vector3{-5 * aspect, 0, 10});
    EXPECT_NEAR(glm::dot(direction, expected), 1.0f, 1e-5f);
}
