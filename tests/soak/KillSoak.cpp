// The kill soak: the game plays itself in one data folder and is killed (SIGKILL) at a random moment,
// again and again. After each kill the progress is read back by the game itself and must hold
// everything the earlier runs had saved (no robot, part, skip, collection or coin fewer), the store
// must open without a repair, no backup key may appear, and no stray file may pile up.
//
//   kill_soak --game build/marvask --work DIR [--kills N] [--jobs J] [--seed S] [--max-seconds T]
//
// Each of the J workers has a data folder of its own and does N/J kills. Exit code 0 when every
// check held; otherwise the first failure is printed and the folder is kept for a look.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Settings {
    std::string game;
    fs::path work;
    int kills = 50;
    int jobs = 1;
    unsigned seed = 1;
    double maxSeconds = 6;  // the latest moment of a kill after the start, in real seconds
};

// What a save holds that must never shrink.
struct Progress {
    std::map<std::string, std::set<long long>> owned;  // list name -> ids
    long long coins = 0;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game with `args`, its output to `log`; the process id, or -1.
pid_t Start(const Settings& s, const std::vector<std::string>& args, const fs::path& log) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (out) ::dup2(::fileno(stdout), STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(s.game.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(s.game.c_str(), argv.data());
    ::_exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<Progress> ReadProgress(const fs::path& exported, std::string& why) {
    json record = json::parse(ReadText(exported), nullptr, false);
    if (record.is_discarded() || !record.is_object() || !record.contains("sl") || !record["sl"].is_object()) {
        why = "the exported save is not a record: " + ReadText(exported).substr(0, 200);
        return std::nullopt;
    }
    Progress p;
    for (const auto& [name, list] : record["sl"].items()) {
        if (!list.is_array()) continue;
        for (const json& entry : list) {
            if (!entry.is_object()) continue;
            if (name == "items") {
                if (entry.value("itemId", 0) == 1 && entry.contains("count") && entry["count"].is_string())
                    p.coins = std::atoll(entry["count"].get<std::string>().c_str());
            } else if (entry.contains("id") && entry["id"].is_number_integer()) {
                p.owned[name].insert(entry["id"].get<long long>());
            }
        }
    }
    return p;
}

// Where `now` has less than `before`; empty when nothing was lost.
std::string Lost(const Progress& before, const Progress& now) {
    for (const auto& [name, ids] : before.owned)
        for (long long id : ids)
            if (!now.owned.count(name) || !now.owned.at(name).count(id))
                return name + " " + std::to_string(id) + " is gone";
    if (now.coins < before.coins)
        return "coins fell from " + std::to_string(before.coins) + " to " + std::to_string(now.coins);
    return {};
}

// The store's keys (read without changing the file); a message when it cannot be read.
std::optional<std::vector<std::string>> StoreKeys(const fs::path& file, std::string& why) {
    sqlite3* db = nullptr;
    std::vector<std::string> keys;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = std::string("the store does not open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_stmt* select = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &select, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(select) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    sqlite3_finalize(select);
    if (!ok) why = std::string("the store cannot be read: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return ok ? std::optional(keys) : std::nullopt;
}

// One worker: `kills` runs in its own data folder. Empty when every check held; `last` is the
// progress after the last kill.
std::string Soak(const Settings& s, int worker, int kills, int& finishedRuns, Progress& last) {
    const fs::path folder = s.work / ("worker-" + std::to_string(worker));
    const fs::path data = folder / "data";
    fs::remove_all(folder);
    fs::create_directories(data);
    std::mt19937 random(s.seed * 7919u + static_cast<unsigned>(worker));
    std::uniform_real_distribution<double> moment(0.05, s.maxSeconds);
    Progress floor;
    for (int kill = 1; kill <= kills; ++kill) {
        // Each run plays one robot's road, in turn, so that every robot's road gets killed at some point.
        std::string robot = std::to_string((kill - 1) % 8 + 1);
        pid_t pid = Start(s, {"--headless", "--autoplay", "--robot", robot, "--data-dir", data.string()}, folder / "run.log");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(moment(random));
        int status = 0;
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!exited) {
            ::kill(pid, SIGKILL);
            Wait(pid);
        } else {
            ++finishedRuns;
        }
        std::string at = "worker " + std::to_string(worker) + ", kill " + std::to_string(kill) + ": ";
        // The game reads its own store back, as its next start would.
        const fs::path exported = folder / "progress.json";
        fs::remove(exported);
        pid_t reader = Start(s, {"--headless", "--data-dir", data.string(), "--export-save", exported.string()},
                             folder / "export.log");
        if (int code = Wait(reader); code != 0) return at + "the save does not export (exit " + std::to_string(code) + ")";
        std::string log = ReadText(folder / "export.log");
        for (const char* repair : {"cannot be used", "cannot be read", "kept the stored text", "not a database"})
            if (log.find(repair) != std::string::npos) return at + "the store needed a repair:\n" + log;
        std::string why;
        std::optional<Progress> now = ReadProgress(exported, why);
        if (!now) return at + why;
        if (std::string lost = Lost(floor, *now); !lost.empty()) return at + lost;
        floor = last = *now;
        std::optional<std::vector<std::string>> keys = StoreKeys(data / "prefs.sqlite", why);
        if (!keys) return at + why;
        for (const std::string& key : *keys)
            if (key.find(".bad") != std::string::npos) return at + "a backup key appeared: " + key;
        // Only the store and the saved games may live in the data folder.
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            std::string name = entry.path().filename().string();
            bool expected = entry.is_directory() || name == "prefs.sqlite" || name == "prefs.sqlite-wal" ||
                            name == "prefs.sqlite-shm" || name.ends_with(".sav") || name.ends_with(".sav.good") ||
                            name.ends_with(".sav.tmp");
            if (!expected) return at + "a stray file piles up: " + entry.path().string();
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--game") s.game = value;
        else if (flag == "--work") s.work = value;
        else if (flag == "--kills") s.kills = std::atoi(value.c_str());
        else if (flag == "--jobs") s.jobs = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--seed") s.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (flag == "--max-seconds") s.maxSeconds = std::atof(value.c_str());
        else {
            std::fprintf(stderr, "kill_soak: unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    if (s.game.empty() || s.work.empty() || s.kills < 1) {
        std::fprintf(stderr, "usage: kill_soak --game GAME --work DIR [--kills N] [--jobs J] [--seed S] [--max-seconds T]\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> failures(static_cast<size_t>(s.jobs));
    std::vector<int> finished(static_cast<size_t>(s.jobs), 0);
    std::vector<Progress> reached(static_cast<size_t>(s.jobs));
    std::vector<std::thread> workers;
    for (int w = 0; w < s.jobs; ++w) {
        int share = s.kills / s.jobs + (w < s.kills % s.jobs ? 1 : 0);
        workers.emplace_back([&, w, share] {
            auto i = static_cast<size_t>(w);
            failures[i] = Soak(s, w, share, finished[i], reached[i]);
        });
    }
    for (auto& t : workers) t.join();
    int finishedRuns = 0;
    for (int f : finished) finishedRuns += f;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const std::string& f : failures)
        if (!f.empty()) {
            std::printf("kill soak FAILED (seed %u): %s\n", s.seed, f.c_str());
            return 1;
        }
    std::printf("kill soak: %d runs, %d killed at random moments and %d finished first, in %.0f s (seed %u): "
                "the store opened every time, nothing saved was lost, no backup key or stray file\n",
                s.kills, s.kills - finishedRuns, finishedRuns, seconds, s.seed);
    for (size_t w = 0; w < reached.size(); ++w) {
        auto count = [&](const char* list) { return reached[w].owned.count(list) ? reached[w].owned.at(list).size() : 0; };
        std::printf("  data folder %zu at the end: %zu robots, %zu parts, %zu skips, %zu collection entries, %lld coins\n",
                    w, count("characters"), count("assemblyPieceCollections"), count("assemblySkips"),
                    count("characterCollections"), reached[w].coins);
    }
    fs::remove_all(s.work);
    return 0;
}
