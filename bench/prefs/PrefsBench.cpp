// Cost of preference writes on the SQLite store (each durable when it returns) and of a cached read.
#include "engine/core/Debug.h"
#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

// A store in a fresh temporary folder, removed afterwards.
struct TemporaryStore {
    TemporaryStore() {
        auto pattern = (std::filesystem::temp_directory_path() / "marvask-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        store = std::make_unique<engine::PrefsStore>(folder / "prefs.sqlite");
    }
    ~TemporaryStore() {
        store.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
    std::unique_ptr<engine::PrefsStore> store;
};

// A ~2 KB text like the saved user state, changing on every write.
std::string UserStateText(long counter) { return std::to_string(counter) + std::string(2040, 'u'); }

void SetStringOf2KB(benchmark::State& state) {
    TemporaryStore temporary;
    long counter = 0;
    for (auto _ : state) benchmark::DoNotOptimize(temporary.store->SetString("s", UserStateText(++counter)));
}
BENCHMARK(SetStringOf2KB)->Unit(benchmark::kMicrosecond);

void GroupedWriteOfTwoKeys(benchmark::State& state) {
    TemporaryStore temporary;
    long counter = 0;
    for (auto _ : state) {
        engine::PrefsStore::WriteGroup group(*temporary.store);
        temporary.store->SetString("s", UserStateText(++counter));
        temporary.store->SetString("sl", UserStateText(counter));
        benchmark::DoNotOptimize(group.Commit());
    }
}
BENCHMARK(GroupedWriteOfTwoKeys)->Unit(benchmark::kMicrosecond);

void GetStringOf2KB(benchmark::State& state) {
    TemporaryStore temporary;
    temporary.store->SetString("s", UserStateText(1));
    for (auto _ : state) benchmark::DoNotOptimize(temporary.store->GetString("s"));
}
BENCHMARK(GetStringOf2KB);

}  // namespace
