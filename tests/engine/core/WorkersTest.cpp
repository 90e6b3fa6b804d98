// The engine's workers: every job runs once and hands back its result or its exception, jobs queued
// before the workers go still run, and with no threads a job runs inside Run.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/Workers.h"

namespace {

TEST(Workers, EveryJobRunsOnceAndHandsBackItsResultOrItsException) {
    for (int threads : {0, 1, 4, engine::Workers::kOnePerCore}) {
        SCOPED_TRACE(threads);
        engine::Workers workers(threads);
        std::atomic<int> ran{0};
        std::vector<std::future<int>> results;
        for (int i = 0; i < 200; ++i)
            results.push_back(workers.Run([i, &ran] {
                ++ran;
                return i * i;
            }));
        auto failing = workers.Run([]() -> int { throw std::runtime_error("broken"); });
        for (int i = 0; i < 200; ++i) EXPECT_EQ(results[static_cast<size_t>(i)].get(), i * i);
        EXPECT_THROW(failing.get(), std::runtime_error);
        EXPECT_EQ(ran.load(), 200);
    }
}

TEST(Workers, JobsQueuedBeforeTheWorkersGoStillRun) {
    std::atomic<int> ran{0};
    {
        engine::Workers workers(2);
        for (int i = 0; i < 50; ++i) workers.Run([&ran] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);
}

TEST(Workers, WithoutThreadsAJobRunsInsideRunOnTheCallersThread) {
    engine::Workers workers(0);
    EXPECT_EQ(workers.threadCount(), 0);
    std::thread::id where;
    auto done = workers.Run([&where] { where = std::this_thread::get_id(); });
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(where, std::this_thread::get_id());
}

}  // namespace
