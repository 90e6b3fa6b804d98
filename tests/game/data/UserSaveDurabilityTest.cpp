// Saving survives the process being killed at any moment: the store then holds the last or the one
// before last pair of records, never "s" of one save with "sl" of another.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "DataTestSupport.h"

namespace {

using UserSaveDurabilityTest = datatest::DataTest;

// The id of the i-th robot of save n (save numbers reach millions: the id stays within an int).
int RobotIdOf(int n, int i) { return (n % 1000000) * 1000 + i; }

// Save number n: "s" carries n in the language, "sl" carries it in a count and in a long list.
void MakeSave(UserManager& user, int n) {
    user.s.settingOption.language = "save " + std::to_string(n);
    user.sl.items = {{1, std::to_string(n)}};
    user.sl.characters.clear();
    for (int i = 0; i < 200; ++i) user.sl.characters.push_back({RobotIdOf(n, i)});
}

// Child: saves forever to `file`, writing each finished save's number to `out`. Never returns.
[[noreturn]] void SaveForever(UserManager& user, const std::filesystem::path& file, int first, int out) {
    engine::PrefsStore store(file);
    engine::PlayerPrefs::Use(&store);
    for (int n = first;; ++n) {
        MakeSave(user, n);
        if (!user.SaveData()) _exit(3);
        if (write(out, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST_F(UserSaveDurabilityTest, KillingTheProcessDuringAStreamOfSavesLeavesAMatchingPair) {
    test::TempDir folder{"data"};
    const std::filesystem::path file = folder.path() / "prefs.sqlite";
    // Kill after this many finished saves; the kill lands somewhere inside the saves that follow.
    for (int round = 0; round < 40; ++round) {
        const int acknowledged = 1 + round % 7;
        const int first = (round + 1) * 100000;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SaveForever(*user, file, first, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        int last = 0;
        for (int i = 0; i < acknowledged; ++i)
            ASSERT_EQ(read(pipeEnds[0], &last, sizeof last), (ssize_t)sizeof last);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

        engine::PrefsStore reopened(file);
        engine::PlayerPrefs::Use(&reopened);
        log.clear();
        user->LoadData();
        engine::PlayerPrefs::Use(store.get());
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_FALSE(Logged("cannot be read"));
        const std::string& language = user->s.settingOption.language;
        ASSERT_EQ(language.rfind("save ", 0), 0u) << language;
        int saved = std::stoi(language.substr(5));
        EXPECT_GE(saved, last) << "a finished save is never lost";
        ASSERT_EQ(user->sl.items.size(), 1u);
        EXPECT_EQ(user->sl.items[0].count, std::to_string(saved)) << "\"s\" and \"sl\" come from one save";
        ASSERT_EQ(user->sl.characters.size(), 200u);
        EXPECT_EQ(user->sl.characters.back().id, RobotIdOf(saved, 199));
    }
}

}  // namespace
