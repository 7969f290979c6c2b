/*
 * Static accessors that pass each call on to the current Engine, covering its clock, its scene
 * loading and its persistent objects. Nothing is cached here: each call asks Engine::Current()
 * again, so an engine must be current before game code uses these.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace fp {

namespace {
// C and M return the same clock. C hands it out const so that getters cannot change it, while the
// setters go through M.
const Engine::Clock& C() { return Engine::Current().GetClock(); }
Engine::Clock& M() { return Engine::Current().GetClock(); }
} // namespace

float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
// The clock counts in double. Past 16384 seconds a float moves in steps of about 0.002, so long
// runs need timeAsDouble().
float Time::time() { return static_cast<float>(C().time); }
double Time::timeAsDouble() { return C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtime); }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { M().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
// Zero and negative steps are raised to 0.0001, which keeps the step positive.
void Time::SetFixedDeltaTime(float step) { M().fixedDeltaTime = std::max(1e-4f, step); }
bool Time::InFixedStep() { return C().inFixedStep; }
int64_t Time::frameCount() { return C().frameCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { M().targetFrameRate = fps; }

void SceneManager::LoadScene(std::string_view name) { Engine::Current().RequestSceneLoad(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) { return Engine::Current().RequestSceneLoadAsync(name); }
Scene* SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }
std::string SceneManager::ActiveSceneName() {
    Scene* s = GetActiveScene();
    return s ? s->Name() : std::string();
}
std::vector<std::string> SceneManager::LoadedSceneNames() {
    std::vector<std::string> names;
    for (Scene* s : Engine::Current().LoadedScenes()) names.push_back(s->Name());
    return names;
}
bool SceneManager::SceneExists(std::string_view name) { return Engine::Current().GetContent().HasScene(name); }

void DontDestroyOnLoad(GameObject* object) {
    // The whole hierarchy moves, starting from its root, even when a nested object is passed. Null
    // is ignored.
    if (object) Engine::Current().MoveToPersistent(object->GetTransform().Root().GetGameObject());
}

} // namespace fp
