/*
 * Checks the state a renderer would read: scene settings, the active camera, materials, clamped
 * values, particle playback and the lists of things to draw. The first tests load the
 * "RenderState" scene and look its objects up by name, while the later ones build small scenes in
 * code. Most checks change a component and then read the result through the same call that drawing
 * depends on, such as Camera::Active(), DrawnMaterial() or EnabledRenderers(). Time-dependent and
 * destruction checks step frames first.
 */
#include "engine/core/TestTypes.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SoftMask.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

using namespace fp;
using namespace fp::test;

namespace {
// Gives null when the object or the component is missing. Callers use the result directly, so the
// names here and in the scene file must stay in step.
template <class T> T* On(const char* path) {
    GameObject* g = GameObject::Find(path, true);
    return g ? g->GetComponent<T>() : nullptr;
}
} // namespace

TEST(RenderState, SceneFileSetsValuesAndTheDumpShowsThem) {
    EngineFixture f;
    LogCapture log;
    ASSERT_TRUE(f.engine.LoadSceneNow("RenderState"));
    // On failure the message carries the first captured line, which usually says what the scene
    // loader objected to.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines()[0].second);

    RenderSettings& rs = RenderSettings::Current();
    // The scene brings its own settings, so Current() must return that component and not make a
    // default one.
    EXPECT_EQ(&rs, On<RenderSettings>("Atmosphere"));
    EXPECT_TRUE(rs._fog);
    EXPECT_FLOAT_EQ(rs._fogDensity, 0.005f);
    EXPECT_EQ(On<Light>("Sun")->GetLightType(), LightType::Directional);
    EXPECT_FLOAT_EQ(On<PostProcessing>("Player Camera")->BloomIntensity(), 2.0f); // starts at the settings' value
    EXPECT_TRUE(On<ParticleSystem>("Snow")->IsPlaying());

    // Goes through the type's registered description, as a state dump does: enums come out as
    // names and numbers as JSON numbers.
    const Json dump = On<ParticleSystem>("Snow")->Type().Write(On<ParticleSystem>("Snow"));
    EXPECT_EQ(dump["_shape"], "Box");
    EXPECT_EQ(dump["_emissionRate"], 200.0);
    const Json text = On<TextMesh>("Sign")->Type().Write(On<TextMesh>("Sign"));
    EXPECT_EQ(text["_text"], "North");
    EXPECT_NEAR(text["_color"]["a"].get<float>(), 0.5f, 1e-6);
}

TEST(RenderState, ActiveCameraIsTheEnabledOneWithTheHighestPriority) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.LoadSceneNow("RenderState"));
    Camera* player = On<Camera>("Player Camera");
    Camera* closeUp = On<Camera>("Close-up Camera");
    // The close-up camera has the higher priority but starts disabled, so the player's camera wins
    // until the next step.
    EXPECT_EQ(Camera::Active(), player);
    closeUp->SetEnabled(true);
    EXPECT_EQ(Camera::Active(), closeUp);
    // The component itself stays enabled here; an inactive object is enough to take its camera out
    // of the choice.
    closeUp->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Active(), player);
    player->SetEnabled(false);
    // With no camera left there is no fallback, so users of Active() must be ready for null.
    EXPECT_EQ(Camera::Active(), nullptr);
}

TEST(RenderState, OwnMaterialCopyLeavesTheSharedOneAlone) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.LoadSceneNow("RenderState"));
    MeshRenderer* a = On<MeshRenderer>("Bush A");
    MeshRenderer* b = On<MeshRenderer>("Bush B");
    Material* grass = a->SharedMaterial();
    ASSERT_NE(grass, nullptr);
    // Both names lead to the same glow. Below, the shared material is set through "_Emission" and
    // the copy through "_EmissionColor", and GetEmissionColor() reports either.
    EXPECT_TRUE(grass->HasProperty("_Emission"));
    EXPECT_TRUE(grass->HasProperty("_EmissionColor"));
    EXPECT_FALSE(grass->HasProperty("_TintColor"));

    // A change to the shared material reaches every renderer that has no copy of its own.
    grass->SetColor("_Emission", Color(0, 0.5f, 0));
    EXPECT_EQ(b->DrawnMaterial().GetColor("_Emission"), Color(0, 0.5f, 0));
    EXPECT_EQ(b->GetEmissionColor(), Color(0, 0.5f, 0)); // the glow the backend draws, not a side value

    // Tinting one renderer copies first: the other bush and the asset keep their colour.
    a->SetColor(Color(1, 0, 0));
    a->OwnMaterial().SetColor("_EmissionColor", Color(1, 0, 0));
    // SetColor already made the copy and OwnMaterial() returned that same one, so the red tint is
    // still there after the glow was set.
    EXPECT_EQ(a->GetColor(), Color(1, 0, 0));
    EXPECT_EQ(a->GetEmissionColor(), Color(1, 0, 0));
    EXPECT_FLOAT_EQ(a->DrawnMaterial().GetFloat("_Exposure"), 1.2f); // the copy kept the rest
    EXPECT_EQ(b->GetColor(), grass->_color);
    // Without this, the check above would also pass if the tint had leaked into the shared
    // material and turned both bushes red.
    EXPECT_NE(grass->_color, Color(1, 0, 0));

    // Swapping the material (the hands' sleeves) drops the copy.
    a->SetSharedMaterial(nullptr);
    EXPECT_FALSE(a->HasOwnMaterial());
    // With neither a copy nor a shared material, the colour falls back to white instead of
    // failing.
    EXPECT_EQ(a->GetColor(), Color::White());
}

TEST(RenderState, ValuesStayInTheirRange) {
    EngineFixture f;
    f.engine.NewEmptyScene("Values");
    GameObject* g = f.engine.CreateObject("Thing");
    auto* mesh = g->AddComponent<MeshRenderer>();
    auto* mask = g->AddComponent<SoftMask>();
    auto* light = g->AddComponent<Light>();
    LogCapture log;

    // Setting an index past the end grows the list: index 2 makes three weights, and the skipped
    // ones are 0.
    mesh->SetBlendShapeWeight(2, 100);
    EXPECT_EQ(mesh->BlendShapeCount(), 3);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 0);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(2), 100);
    mesh->SetBlendShapeWeight(-1, 5);
    EXPECT_TRUE(log.Contains("blend shape -1", LogLevel::Warning));
    // Reading past the end gives 0 and, unlike writing, does not grow the list or need a valid
    // index.
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(7), 0);

    // Values inside 0 to 1 pass unchanged; 1.2 is cut to 1 and -0.1 is raised to 0.
    struct { float in, out; } alphas[] = {{0.85f, 0.85f}, {1.2f, 1}, {-0.1f, 0}};
    for (auto& c : alphas) {
        mask->SetAlpha(c.in);
        EXPECT_FLOAT_EQ(mask->Alpha(), c.out) << c.in;
    }
    light->SetIntensity(-1);
    EXPECT_FLOAT_EQ(light->Intensity(), 0);

    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    // An unknown level is refused, not clamped: the level stays at 3 and a warning names the 9.
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_TRUE(log.Contains("quality level 9", LogLevel::Warning));
    EXPECT_NE(f.engine.GetContent().Find<QualitySettings>("QualitySettings"), nullptr); // visible with the assets
}

TEST(RenderState, ParticlesPlayStopAndEndWhenNotLooping) {
    EngineFixture f;
    f.engine.NewEmptyScene("Particles");
    auto* fx = f.engine.CreateObject("Flash")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(fx->IsPlaying()); // plays on wake by default
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    fx->_loop = false;
    fx->_duration = 0.5f;
    fx->Play();
    // After 20 frames the half-second effect is still running; after 35 in total it has ended.
    // Looping must be off, or it would not end by itself.
    f.Frames(20);
    EXPECT_TRUE(fx->IsPlaying());
    f.Frames(15);
    EXPECT_FALSE(fx->IsPlaying());
}

TEST(RenderState, MissingRenderSettingsAreCreatedWithDefaults) {
    EngineFixture f;
    f.engine.NewEmptyScene("Bare");
    RenderSettings& rs = RenderSettings::Current();
    EXPECT_FALSE(rs._fog);
    // The first call creates the settings object; a second must find it again, not add another.
    EXPECT_EQ(&RenderSettings::Current(), &rs);
    EXPECT_EQ(rs.GetGameObject().Name(), "Render Settings");
}

TEST(RenderState, TheDrawnListsHoldTheEnabledRenderersLightsAndParticlesOnActiveObjects) {
    // Joins the three lists in a fixed order, renderers then lights then particles, so one
    // comparison covers membership and order.
    const auto drawn = [] {
        std::vector<std::string> names;
        for (const auto& r : MeshRenderer::EnabledRenderers()) names.push_back(r->GetGameObject().Name());
        for (const auto& l : Light::EnabledLights()) names.push_back(l->GetGameObject().Name());
        for (const auto& p : ParticleSystem::EnabledSystems()) names.push_back(p->GetGameObject().Name());
        return names;
    };
    using Names = std::vector<std::string>;
    {
        // The inner braces end this engine before the next one is built, so the last check can
        // reveal entries left behind.
        EngineFixture f;
        f.engine.NewEmptyScene("Drawn");
        GameObject* parent = f.engine.CreateObject("Parent");
        auto* a = f.engine.CreateObject("A")->AddComponent<MeshRenderer>();
        // A skinned renderer belongs in the same list as the plain ones.
        auto* b = f.engine.CreateObject("B")->AddComponent<SkinnedMeshRenderer>();
        auto* c = f.engine.CreateObject("C")->AddComponent<MeshRenderer>();
        c->GetTransform().SetParent(&parent->GetTransform());
        f.engine.CreateObject("Lamp")->AddComponent<Light>();
        f.engine.CreateObject("Snow")->AddComponent<ParticleSystem>();
        EXPECT_EQ(drawn(), (Names{"A", "B", "C", "Lamp", "Snow"}));

        b->SetEnabled(false);
        // C is switched off only through its parent; its own object and component are left
        // untouched.
        parent->SetActive(false);
        EXPECT_EQ(drawn(), (Names{"A", "Lamp", "Snow"}));
        b->SetEnabled(true); // back at the end: the list keeps the order of enabling
        parent->SetActive(true);
        EXPECT_EQ(drawn(), (Names{"A", "B", "C", "Lamp", "Snow"}));

        Object::Destroy(a->GetGameObject());
        // The destroyed object's renderer is checked after a frame has passed, once the
        // destruction has run its course.
        f.Frames(1);
        EXPECT_EQ(drawn(), (Names{"B", "C", "Lamp", "Snow"}));
    }
    // An engine that ended takes its renderers with it; the next run starts empty.
    EngineFixture next;
    next.engine.NewEmptyScene("Next");
    next.engine.CreateObject("D")->AddComponent<MeshRenderer>();
    EXPECT_EQ(drawn(), (Names{"D"}));
}
