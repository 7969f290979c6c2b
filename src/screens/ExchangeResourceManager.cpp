/*
 * Hands queued messages one at a time to popups taken from the object pool. AddMessage only
 * appends; a single ShowMessages routine takes from the front, and Pause and Resume stop and
 * restart that routine while the queue stays as it is.
 */
#include "screens/ExchangeResourceManager.h"

#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "screens/ExchangeResourceMessage.h"

namespace fp {

FP_REGISTER(ExchangeResourceManager);

void ExchangeResourceManager::Describe(TypeBuilder<ExchangeResourceManager>& t) {
    t.Field("_resourcePanel", &ExchangeResourceManager::_resourcePanel)
        .Field("_spawnPoint", &ExchangeResourceManager::_spawnPoint)
        .Field("_isShowMessages", &ExchangeResourceManager::_isShowMessages)
        .Field("_shownCount", &ExchangeResourceManager::_shownCount);
}

void ExchangeResourceManager::AddMessage(const std::string& icon, int count) { _messages.push_back({icon, count}); }

void ExchangeResourceManager::Start() {
    // A manager paused before its Start begins nothing here; Resume starts the routine instead.
    if (_isShowMessages) _step = StartRoutine(ShowMessages());
}

void ExchangeResourceManager::Pause() {
    _isShowMessages = false;
    if (_step) StopRoutine(_step);
    _step = {};
}

void ExchangeResourceManager::Resume() {
    // A second routine would drain the same queue and break the spacing, so resuming a running
    // queue does nothing.
    if (_isShowMessages) return;
    _isShowMessages = true;
    _step = StartRoutine(ShowMessages());
}

// An empty queue is looked at again next frame, so a lone popup never waits the spacing.
Routine ExchangeResourceManager::ShowMessages() {
    while (_isShowMessages) {
        if (_messages.empty()) {
            co_await NextFrame{};
            continue;
        }
        // Copied, because pop_front destroys the front element before Show uses it.
        const Message message = _messages.front();
        _messages.pop_front();
        Show(message);
        // Three messages added together appear at about 0, 0.4 and 0.8 s.
        co_await WaitSeconds{DelayBetweenMessages};
    }
}

void ExchangeResourceManager::Show(const Message& message) {
    const Vector3 at = _spawnPoint ? _spawnPoint->LocalPosition() : Vector3(0);
    GameObject* popup = ObjectPool::Get().Spawn(_resourcePanel, &GetTransform(), at, Quaternion(1, 0, 0, 0));
    if (!popup) return;
    ExchangeResourceMessage* view = popup->GetComponent<ExchangeResourceMessage>();
    if (!view) {
        Log::Warning("ExchangeResourceManager: the popup template \"{}\" has no ExchangeResourceMessage", _resourcePanel);
        // The spawned object goes back to the pool, or it would stay under this transform with
        // nothing to remove it.
        ObjectPool::Get().Return(*popup);
        return;
    }
    ++_shownCount;
    view->TryToShowMessage(message.itemIcon, message.itemCount);
}

} // namespace fp
