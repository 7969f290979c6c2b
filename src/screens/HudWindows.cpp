#include "screens/HudWindows.h"
#include "screens/MessagesUI.h"
#include "screens/TimeSkipUI.h"

#include "engine/core/Log.h"

namespace fp {

FP_REGISTER(MessagesUI);
FP_REGISTER(PauseUI);
FP_REGISTER(SleepUI);

void MessagesUI::Describe(TypeBuilder<MessagesUI>& t) {
    t.Field("_lastThought", &MessagesUI::_lastThought);
    t.Field("_lastResourceIcon", &MessagesUI::_lastResourceIcon);
    t.Field("_lastResourceCount", &MessagesUI::_lastResourceCount);
}

void MessagesUI::CallThought(const std::string& text) {
    _lastThought = text;
    ++_thoughtCount;
    Log::Info("Thought: {}", text);
}

void MessagesUI::CallResourceThought(const std::string& icon, int count) {
    _lastResourceIcon = icon;
    _lastResourceCount = count;
    Log::Debug("Resource: {} {:+}", icon, count);
}

void MessagesUI::CallMoneyThought(int count) { CallResourceThought("Money", count); }

} // namespace fp
