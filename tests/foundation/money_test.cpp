/*
 * Checks how coins enter and leave the five buckets of PlayerProgressData, and what its stored
 * record holds. The fixture listens on two static hooks and notes each new total in changes and
 * each added amount in thoughts. Adds are spaced by the game clock, which the tests move by hand
 * with Frame: adds within one frame count together, while a later one less than a tenth of a
 * second on is refused. Tests that need a fresh add to succeed therefore step the clock first.
 */
#include "foundation/PlayerProgressData.h"

#include "FoundationFixture.h"
#include "engine/core/Log.h"
#include "foundation/GameRecords.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

constexpr const char* TooMuch = "Попытка добавить слишком много валюты";
constexpr const char* NotPositive = "Попытка добавить <= 0 валюты";
constexpr const char* TooOften = "Слишком частое добавление денег";

class MoneyTest : public FoundationFixture {
protected:
    MoneyTest() {
        PlayerProgressData::OnChangeMoney.Attach([this](int total) { changes.push_back(total); });
        PlayerProgressData::MoneyThought = [this](int count) { thoughts.push_back(count); };
        Frame(1); // away from start-up
    }
    // The hooks are static and their lambdas hold this fixture's address, so leaving them attached
    // would let a later coin change write into a destroyed object.
    ~MoneyTest() override {
        PlayerProgressData::OnChangeMoney.Clear();
        PlayerProgressData::MoneyThought = nullptr;
    }
    std::vector<int> changes, thoughts;
};

TEST_F(MoneyTest, AddsAreAcceptedWithinTheirLimits) {
    struct Case {
        int startTotal; // in the purchased bucket
        int count;
        bool accepted;
        const char* warning; // nullptr: none
    };
    // Both limits include their edge: 10000 is the largest single add, and a total of exactly
    // 1000000 still takes 5 more. From 1000001 on an add is refused without a warning.
    const Case cases[] = {
        {0, 10000, true, nullptr},  {0, 10001, false, TooMuch},        {0, 0, false, NotPositive},
        {0, -5, false, NotPositive}, {1000000, 5, true, nullptr},       {1000001, 5, false, nullptr},
        {0, 1, true, nullptr},
    };
    for (const Case& c : cases) {
        PlayerProgressData money;
        // Written straight into the bucket, since TryToAddTaskMoney could never bring a million at
        // once.
        money.MoneyFromInApp = c.startTotal;
        changes.clear();
        thoughts.clear();
        LogCapture log;
        money.TryToAddTaskMoney(c.count);
        SCOPED_TRACE(testing::Message() << c.startTotal << " + " << c.count);
        EXPECT_EQ(money.Money(), c.accepted ? c.startTotal + c.count : c.startTotal);
        EXPECT_EQ(changes, c.accepted ? std::vector<int>{money.Money()} : std::vector<int>{});
        EXPECT_EQ(thoughts, c.accepted ? std::vector<int>{c.count} : std::vector<int>{});
        if (c.warning) EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning));
        else EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        // Steps past the spacing, so no case can be refused for coming too soon after the one
        // before.
        Frame(0.2f);
    }
}

TEST_F(MoneyTest, RepeatedClaimsNeedATenthOfASecondBetweenThem) {
    PlayerProgressData money;
    money.TryToAddRVMoney(10);
    Frame(0.05f);
    LogCapture log;
    money.TryToAddRVMoney(10);
    EXPECT_EQ(money.MoneyFromRV, 10);
    EXPECT_TRUE(log.Contains(TooOften, LogLevel::Warning));
    // The refused try at 0.05 s did not restart the clock, or this one would also come too soon.
    Frame(0.05f); // exactly 0.1 s after the accepted one
    money.TryToAddRVMoney(10);
    EXPECT_EQ(money.MoneyFromRV, 20);

    // The total cap: the add that crosses it is accepted, the next one is not.
    money.MoneyFromLevelUp = 1000000 - 20;
    Frame(0.2f);
    money.TryToAddLevelUpMoney(5);
    Frame(0.2f);
    money.TryToAddLevelUpMoney(5);
    EXPECT_EQ(money.Money(), 1000005);
}

TEST_F(MoneyTest, AddsOfOneFrameAreOneAddSoNoneIsLost) {
    PlayerProgressData money;
    for (int stack : {3, 4, 5}) money.TryToAddContainerMoney(stack); // taking all from a container
    EXPECT_EQ(money.MoneyFromContainers, 12);
    EXPECT_EQ(changes, (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(thoughts, (std::vector<int>{3, 4, 5}));

    Frame(0.05f);
    money.TryToAddContainerMoney(1); // a later action within 0.1 s is still a repeat
    EXPECT_EQ(money.MoneyFromContainers, 12);

    Frame(0.2f);
    LogCapture log;
    money.TryToAddContainerMoney(6000);
    // Adds of one frame share the limit: 6000 + 5000 = 11000 is over 10000, so the second is
    // refused whole and the bucket holds 12 + 6000.
    money.TryToAddContainerMoney(5000); // together more than one add may bring
    EXPECT_EQ(money.MoneyFromContainers, 6012);
    EXPECT_TRUE(log.Contains(TooMuch, LogLevel::Warning));
}

TEST_F(MoneyTest, SpendsTakeFromTheBucketsInOrder) {
    // Fields stand in the order a spend drains them, with bought coins last.
    struct Buckets {
        int levelUp, tasks, containers, rv, inApp;
        bool operator==(const Buckets&) const = default;
    };
    struct Case {
        Buckets before;
        int spend;
        Buckets after;
    };
    // In the first case 30 takes 10, then 15, then 5 of the 100. The third asks for 100 with 15
    // there: the buckets stop at zero and the answer is still true, so true does not mean the full
    // amount was paid.
    const Case cases[] = {
        {{10, 15, 100, 7, 9}, 30, {0, 0, 95, 7, 9}},
        {{50, 50, 0, 0, 0}, 10, {40, 50, 0, 0, 0}},
        {{1, 2, 3, 4, 5}, 100, {0, 0, 0, 0, 0}},
        {{0, 0, 0, 20, 5}, 22, {0, 0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        PlayerProgressData money;
        money.MoneyFromLevelUp = c.before.levelUp;
        money.MoneyFromTasks = c.before.tasks;
        money.MoneyFromContainers = c.before.containers;
        money.MoneyFromRV = c.before.rv;
        money.MoneyFromInApp = c.before.inApp;
        changes.clear();
        EXPECT_TRUE(money.TryToDecreaseMoney(c.spend));
        const Buckets after{money.MoneyFromLevelUp, money.MoneyFromTasks, money.MoneyFromContainers, money.MoneyFromRV,
                            money.MoneyFromInApp};
        EXPECT_TRUE(after == c.after) << "spend " << c.spend;
        // One notice for the whole spend, however many buckets it touched.
        EXPECT_EQ(changes, std::vector<int>{money.Money()});
        EXPECT_TRUE(thoughts.empty());
    }
}

TEST_F(MoneyTest, ARefusedSpendAnswersFalseAndChangesNothing) {
    PlayerProgressData money;
    money.TryToAddTaskMoney(50);
    changes.clear();
    EXPECT_FALSE(money.TryToDecreaseMoney(20)); // right after a reward
    Frame(0.2f);
    EXPECT_FALSE(money.TryToDecreaseMoney(0));
    // Refused for its size, not for the low balance: a spend of 100 from 15 coins succeeds in the
    // test above.
    EXPECT_FALSE(money.TryToDecreaseMoney(20000));
    EXPECT_EQ(money.Money(), 50);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(money.TryToDecreaseMoney(20));
    EXPECT_TRUE(money.TryToDecreaseMoney(20)); // a spend does not restart the spacing clock
    EXPECT_EQ(money.Money(), 10);
}

TEST_F(MoneyTest, TheRecordHoldsTheFiveBucketsOnly) {
    PlayerProgressData money;
    money.MoneyFromRV = 1;
    money.MoneyFromInApp = 2;
    money.MoneyFromContainers = 3;
    money.MoneyFromTasks = 4;
    money.MoneyFromLevelUp = 5;
    ASSERT_TRUE(GameRecords::Save(PlayerProgressData::Key, money));
    // The exact text is compared, so an added field, such as a stored total, would fail. The total
    // is worked out again after loading: 1 + 2 + 3 + 4 + 5 = 15.
    EXPECT_EQ(Services::Records().LoadJson("PlayerProgressData")->dump(),
              R"({"MoneyFromContainers":3,"MoneyFromInApp":2,"MoneyFromLevelUp":5,"MoneyFromRV":1,"MoneyFromTasks":4})");
    EXPECT_EQ(GameRecords::Load<PlayerProgressData>(PlayerProgressData::Key).Money(), 15);
}

} // namespace
} // namespace fp::test
