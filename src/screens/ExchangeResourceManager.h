// Frostpath: the queue of item and coin popups. Nothing is dropped: popups wait their turn and
// show one every DelayBetweenMessages, and while the game is paused they wait until it resumes.
#pragma once

#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"

#include <deque>
#include <string>

namespace fp {

class ExchangeResourceManager : public Component, public IPausable {
    FP_TYPE(ExchangeResourceManager, Component)
public:
    static constexpr float DelayBetweenMessages = 0.4f;

    struct Message {
        std::string itemIcon;
        int itemCount = 0;
    };

    void AddMessage(const std::string& icon, int count);

    void Pause() override;
    void Resume() override;
    void Start() override;

    size_t Waiting() const { return _messages.size(); }
    int ShownCount() const { return _shownCount; }

    static void Describe(TypeBuilder<ExchangeResourceManager>& t);

private:
    Routine ShowMessages();
    void Show(const Message& message);

    std::string _resourcePanel = "ResourceMessage"; // the popup's template, served by the pool
    Handle<Transform> _spawnPoint;
    std::deque<Message> _messages;
    bool _isShowMessages = true;
    RoutineHandle _step{};
    int _shownCount = 0;
};

} // namespace fp
