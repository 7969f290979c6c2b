/*
 * Checks two jobs that wait after launch: replacing the pending reminders after ten seconds, and
 * asking for an update after four seconds on Android alone. Each test installs the device service
 * it needs, spawns the component and looks just before and just after the delay.
 */
#include "economy/Notification.h"

#include "engine/services/LocalServices.h"
#include "foundation/FoundationFixture.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

using NotificationTest = FoundationFixture;

TEST_F(NotificationTest, EveryLaunchReplacesThePendingRemindersWithTheListCountedFromNow) {
    OutsideServices::SetNotifications(std::make_unique<FileNotifications>(folder));
    INotifications& device = OutsideServices::Notifications();
    // The old reminder carries the same data text as the first new one, so a leftover would show
    // up in the count, not by its name.
    device.Schedule({"old", "left from the last launch", std::chrono::system_clock::now(), "", "", "Notification #0"});
    const Json list = Json::array({{{"LocalCodeHeader", "A"}, {"LocalCodeDescription", "a"}, {"Hours", 24}},
                                   {{"LocalCodeHeader", "B"}, {"LocalCodeDescription", "b"}, {"Hours", 48}},
                                   {{"LocalCodeHeader", "C"}, {"LocalCodeDescription", "c"}, {"Hours", 72}}});
    Spawn<Notification>({{"_data", list}});
    Seconds(9.5f);
    EXPECT_EQ(device.Pending().size(), 1u) << "nothing changes in the first ten seconds";
    // Taken just before the reminders are scheduled. Fire times count from the scheduling moment,
    // slightly later, hence the tolerance of one minute: 24 hours must come out as about 1440
    // minutes.
    const auto before = std::chrono::system_clock::now();
    Seconds(0.6f);
    // Three, not four: the old reminder has been removed.
    ASSERT_EQ(device.Pending().size(), 3u);
    const int hours[] = {24, 48, 72};
    for (int i = 0; i < 3; ++i) {
        const LocalNotification& n = device.Pending()[static_cast<size_t>(i)];
        EXPECT_EQ(n.data, "Notification #" + std::to_string(i));
        EXPECT_EQ(n.smallIcon, "kelvarn");
        EXPECT_EQ(n.largeIcon, "survival");
        const auto ahead = std::chrono::duration_cast<std::chrono::minutes>(n.fireTime - before).count();
        EXPECT_NEAR(static_cast<double>(ahead), hours[i] * 60.0, 1.0);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "notifications.json"));
}

struct AndroidPhone : IDeviceServices {
    void Haptic(HapticKind) override {}
    bool IsNetworkReachable() const override { return true; }
    bool IsAndroid() const override { return true; }
};

TEST_F(NotificationTest, TheUpdateCheckRunsOnceFourSecondsInAndOnlyOnAndroid) {
    // The desktop pass comes first because it uses the device already in place; the phone, once
    // set, stays.
    for (bool android : {false, true}) {
        if (android) OutsideServices::SetDevice(std::make_unique<AndroidPhone>());
        InAppUpdate& update = Spawn<InAppUpdate>(Json::object(), android ? "Phone" : "Desktop");
        Seconds(3.9f);
        EXPECT_EQ(update.Checks(), 0);
        // Goes well past four seconds, to 8.9 in all, so a repeated check would show as a count
        // above 1.
        Seconds(5);
        EXPECT_EQ(update.Checks(), android ? 1 : 0) << (android ? "Android" : "desktop");
    }
}

} // namespace
} // namespace fp::test
