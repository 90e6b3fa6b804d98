// Workers: the engine's own threads for work that must stay off the main thread (reading and
// decoding files). Jobs start in the order queued, as many at once as there are threads; what a job
// makes reaches the game only through its future, which the main thread reads at a point of the
// frame of its choosing. Where the platform has no threads (a web build without pthreads) every job
// runs at once on the thread that queues it, so callers work the same either way.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

class Workers {
public:
    static constexpr int kOnePerCore = -1;
    // kOnePerCore: one thread per core but one (the main thread's), at most 8. 0, or a platform
    // without threads: none, and every job runs inside Run.
    explicit Workers(int threads = kOnePerCore);
    ~Workers();  // finishes every queued job, then joins
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int threadCount() const { return static_cast<int>(threads_.size()); }

    // Queues `job`; its result (or the exception it threw) arrives through the future.
    template <class Job>
    auto Run(Job job) -> std::future<std::invoke_result_t<Job>> {
        using Result = std::invoke_result_t<Job>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        Queue([task] { (*task)(); });
        return result;
    }

private:
    void Queue(std::function<void()> job);
    void Work();

    std::vector<std::thread> threads_;
    std::deque<std::function<void()>> jobs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

}  // namespace engine
