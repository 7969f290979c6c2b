/*
 * Plans local reminders and asks the store for an update, each from a delayed call set up in
 * Start. Notification clears the pending reminders and schedules one per entry of its list;
 * InAppUpdate sends a request and starts the update only if the answer is positive. The two
 * components share no state. Both delayed calls are made by name, so those names must match the
 * ones registered in Describe.
 */
#include "economy/Notification.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"

#include <chrono>

namespace fp {

FP_REGISTER(Notification);
FP_REGISTER(InAppUpdate);

void Notification::NotificationData::Describe(TypeBuilder<NotificationData>& t) {
    t.Field("LocalCodeHeader", &NotificationData::LocalCodeHeader)
        .Field("LocalCodeDescription", &NotificationData::LocalCodeDescription)
        .Field("Hours", &NotificationData::Hours);
}

void Notification::Describe(TypeBuilder<Notification>& t) {
    t.Field("_data", &Notification::_data);
    t.Method("DelayedInitialize", &Notification::DelayedInitialize);
}

// The boot scene is left within seconds; the object stays with the persistent systems so the
// delayed planning still happens in this launch.
void Notification::Start() {
    DontDestroyOnLoad(&GetGameObject());
    Invoke("DelayedInitialize", DelayBeforeInitializeNotification);
}

namespace {
// Without installed services the key itself becomes the reminder's text.
std::string Localized(const std::string& key) { return Services::Installed() ? Services::Localization().Get(key) : key; }
} // namespace

void Notification::DelayedInitialize() {
    INotifications& notifications = OutsideServices::Notifications();
    notifications.RegisterChannel(ChannelId, ChannelName, ChannelDescription);
    // Has to come before the loop: afterwards it would wipe the reminders just planned, and
    // without it those of earlier launches would pile up beside them.
    notifications.CancelAll();
    // Read once, so every entry counts from the same instant: with Hours 24 and 48, the two
    // reminders lie exactly a day apart.
    const auto now = std::chrono::system_clock::now();
    for (size_t i = 0; i < _data.size(); ++i) {
        const NotificationData& entry = _data[i];
        notifications.Schedule({Localized(entry.LocalCodeHeader), Localized(entry.LocalCodeDescription),
                                now + std::chrono::hours(entry.Hours), SmallIcon, LargeIcon, "Notification #" + std::to_string(i)});
    }
}

void InAppUpdate::Describe(TypeBuilder<InAppUpdate>& t) {
    t.ReadOnly("Checks", &InAppUpdate::Checks);
    t.Method("DelayedCheckToUpdate", &InAppUpdate::DelayedCheckToUpdate);
}

void InAppUpdate::Start() {
    // The update flow belongs to the Android store; a desktop build has nothing to ask.
    if (OutsideServices::Device().IsAndroid()) Invoke("DelayedCheckToUpdate", DelayBeforeCheckUpdate);
}

void InAppUpdate::DelayedCheckToUpdate() {
    // Counts requests sent, whatever the store answers.
    ++_checks;
    IAppStoreFlows& store = OutsideServices::AppStore();
    // The callback keeps a reference to the store and not to this component, so the answer does
    // not depend on the component still being alive.
    store.RequestUpdateInfo([&store](bool ok) {
        if (ok) store.StartImmediateUpdate({});
    });
}

} // namespace fp
