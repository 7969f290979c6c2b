// Frostpath engine: scenes and their loading.
#pragma once

#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    bool IsLoaded() const { return _loaded; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::string _name;
    std::vector<GameObject*> _roots;
    bool _loaded = false;
};

// A scene being loaded in the background. Its progress holds at 0.9 while activation is not
// allowed; once allowed, the scene replaces the loaded one at the end of a frame.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    const std::string& SceneName() const { return _scene; }
    Event<> OnCompleted;

private:
    friend class Engine;
    std::string _scene;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    bool _failed = false;
    int _framesLoading = 0;
};

class SceneManager {
public:
    // Replaces the loaded scene at the end of this frame. An unknown scene is a logged error.
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene* GetActiveScene();
    static std::string ActiveSceneName();
    // Loaded scene names, the active one first; the persistent root is not a scene of its own here.
    static std::vector<std::string> LoadedSceneNames();
    static bool SceneExists(std::string_view name);

    // Raised after a scene has loaded and its objects are awake.
    static inline Event<Scene*> SceneLoaded;
};

// Moves a root object (and its children) to the persistent root, which survives scene loads.
void DontDestroyOnLoad(GameObject* object);

} // namespace fp
