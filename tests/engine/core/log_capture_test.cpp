// Worker threads log too (the navigation bake's tile builders, its cache writer, the record
// store's writer): a capture must hear each line from every thread, and a capture that ends
// while they log must not be reached afterwards.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace fp {
namespace {

TEST(LogCapture, HearsEveryThreadAndIsNotReachedOnceGone) {
    constexpr int kThreads = 4, kLines = 2000;
    Log::SetConsole(false);
    {
        LogCapture log;
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back([] {
                for (int i = 0; i < kLines; ++i) Log::Warning("line {}", i);
            });
        // The main thread logs and reads the capture while the workers add to it.
        for (int i = 0; i < 200; ++i) {
            Log::Warning("from the main thread");
            EXPECT_GE(log.Count(LogLevel::Warning), i + 1);
        }
        for (std::thread& w : workers) w.join();
        int fromWorkers = 0;
        for (const auto& [level, line] : log.Lines()) fromWorkers += line.rfind("line ", 0) == 0;
        EXPECT_EQ(fromWorkers, kThreads * kLines);
    }

    // Captures come and go on the main thread while others keep logging.
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&stop] {
            while (!stop) Log::Warning("still logging");
        });
    for (int i = 0; i < 300; ++i) {
        LogCapture brief;
        std::this_thread::yield();
    }
    stop = true;
    for (std::thread& w : workers) w.join();
    Log::SetConsole(true);
}

} // namespace
} // namespace fp
