#include "player/PlayerManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace fp {

FP_REGISTER(PlayerManager);

void PlayerManager::Describe(TypeBuilder<PlayerManager>& t) { t.Field("_lastThought", &PlayerManager::_lastThought); }

void PlayerManager::Thought(const std::string& text) {
    if (Time::time() <= 2.0f) return;
    _lastThought = text;
    Log::Info("Thought: {}", text);
}

} // namespace fp

namespace fp {

void PlayerManager::ResourceThought(const std::string& icon, int count) { Log::Debug("Resource: {} {:+}", icon, count); }

} // namespace fp
