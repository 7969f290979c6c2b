// Frostpath: the reminders a player gets after leaving the game. Every launch cancels what is
// pending and plans the designer's list again, so the delays always count from the last launch.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace fp {

class Notification : public Component {
    FP_TYPE(Notification, Component)
public:
    static constexpr float DelayBeforeInitializeNotification = 10.0f;
    static constexpr const char* ChannelId = "channel_id";
    static constexpr const char* ChannelName = "Default Channel";
    static constexpr const char* ChannelDescription = "Generic notifications";
    static constexpr const char* SmallIcon = "kelvarn";
    static constexpr const char* LargeIcon = "survival";

    struct NotificationData {
        FP_RECORD(NotificationData)
        std::string LocalCodeHeader;
        std::string LocalCodeDescription;
        int Hours = 24;
        static void Describe(TypeBuilder<NotificationData>& t);
    };
    std::vector<NotificationData> _data;

    void DelayedInitialize();

    void Start() override;
    static void Describe(TypeBuilder<Notification>& t);
};

// The store's immediate update flow, asked for once per launch on Android phones only.
class InAppUpdate : public Component {
    FP_TYPE(InAppUpdate, Component)
public:
    static constexpr float DelayBeforeCheckUpdate = 4.0f;

    void DelayedCheckToUpdate();
    int Checks() const { return _checks; }

    void Start() override;
    static void Describe(TypeBuilder<InAppUpdate>& t);

private:
    int _checks = 0;
};

} // namespace fp
