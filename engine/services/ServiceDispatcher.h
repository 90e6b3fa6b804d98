// Delivers the answers of platform services on the main thread, in the frame loop: an answer is
// queued with a delay in frames (and optionally real seconds) and runs at the start of the first
// frame that reaches both. Queuing is safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Engine;

class ServiceDispatcher {
public:
    explicit ServiceDispatcher(Engine& engine);

    // Runs `answer` at the frame start `frames` frames from now (0: the next pump, at the latest
    // next frame) and not before `seconds` of real time have passed.
    void Post(std::function<void()> answer, int frames, double seconds = 0);
    // Runs every answer that is due, in due order (ties in the order queued). Answers queued while
    // pumping wait for a later pump.
    void Pump();
    // Drops everything queued (shutdown).
    void Clear();
    size_t pendingCount() const;

private:
    struct Item {
        int64_t dueFrame;  // kUnresolved: queued off the main thread, timed from the next pump
        double dueTime;
        int frames;
        double seconds;
        uint64_t order;
        std::function<void()> answer;
    };
    static constexpr int64_t kUnresolved = INT64_MIN;
    Engine& engine_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
