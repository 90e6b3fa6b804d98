// Tests of the SQLite preference store and the PlayerPrefs calls: values, persistence, grouped writes,
// broken files and a writer killed in the middle of its writes.
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PrefsStore;

// Binary mode keeps every byte as stored. A file that cannot be opened yields an empty string, not
// an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The old content is cut off first, and the stream closes on return, so the bytes are in the file
// before a store opens it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder per test, with the log captured instead of printed.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::make_unique<test::TempDir>("prefs");
        folder = dir->path();
        file = folder / "prefs.sqlite";
        engine::Debug::SetEcho(false);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        engine::Debug::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        engine::Debug::SetSink({});
        engine::Debug::SetEcho(true);
        dir.reset();
    }
    bool Logged(std::string_view text) const {
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Runs SQL on the file through a second connection, the way another program could.
    void ExecuteOnFile(const char* sql) {
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // SQLite allocates the message, so it must be released with sqlite3_free, which accepts
        // null when there was no error.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    std::unique_ptr<test::TempDir> dir;
    fs::path folder;
    fs::path file;
    // Filled by the sink for the whole test. Tests clear it before a step when they want to judge
    // that step's messages alone.
    std::vector<std::string> log;
};

TEST_F(PrefsTest, ValuesRoundTripWithDefaultsInMemoryAndInFile) {
    // The length is passed because a string built from the bare literal would stop at the zero
    // byte and hold only "a".
    const std::string withZeroByte("a\0b", 3);
    PrefsStore memory;
    PrefsStore onFile(file);
    ASSERT_TRUE(onFile.IsPersistent());
    EXPECT_FALSE(memory.IsPersistent());

    // One list of checks runs on both stores, so the memory store and the file store are held to
    // the same behaviour.
    for (PrefsStore* store : {&memory, &onFile}) {
        SCOPED_TRACE(store->IsPersistent() ? "file" : "memory");
        EXPECT_EQ(store->GetString("missing"), "");
        EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
        EXPECT_EQ(store->GetInt("missing"), 0);
        EXPECT_EQ(store->GetInt("missing", -7), -7);
        EXPECT_FALSE(store->HasKey("missing"));

        EXPECT_TRUE(store->SetString("s", "{\"characterIds\":[1,2]}"));
        EXPECT_TRUE(store->SetString("", "empty key"));
        EXPECT_TRUE(store->SetString("empty", ""));
        // Quotes, semicolons and SQL words must come back as plain data.
        EXPECT_TRUE(store->SetString("hangul", "로봇 ' \"; DROP TABLE prefs; --"));
        EXPECT_TRUE(store->SetString("zero", withZeroByte));
        EXPECT_TRUE(store->SetInt("characterId", 1001));
        EXPECT_TRUE(store->SetInt("low", INT_MIN));
        EXPECT_TRUE(store->SetInt("high", INT_MAX));

        EXPECT_EQ(store->GetString("s"), "{\"characterIds\":[1,2]}");
        EXPECT_EQ(store->GetString(""), "empty key");
        // A stored empty string counts as present, so the fallback passed on the next line must
        // not be used.
        EXPECT_TRUE(store->HasKey("empty"));
        EXPECT_EQ(store->GetString("empty", "fallback"), "");
        EXPECT_EQ(store->GetString("hangul"), "로봇 ' \"; DROP TABLE prefs; --");
        EXPECT_EQ(store->GetString("zero"), withZeroByte);
        EXPECT_EQ(store->GetInt("characterId"), 1001);
        EXPECT_EQ(store->GetInt("low"), INT_MIN);
        EXPECT_EQ(store->GetInt("high"), INT_MAX);

        // A key read as the other kind gives the default; writing the other kind replaces the value.
        EXPECT_EQ(store->GetInt("s", 5), 5);
        EXPECT_EQ(store->GetString("characterId", "none"), "none");
        EXPECT_TRUE(store->SetString("characterId", "1002"));
        EXPECT_EQ(store->GetString("characterId"), "1002");
        // The text "1002" is not converted to a number: the key now holds a string, so reading it
        // as an int gives the default.
        EXPECT_EQ(store->GetInt("characterId", -1), -1);
    }
    // Missing keys and reads of the wrong kind are ordinary results, so they must not be logged.
    EXPECT_TRUE(log.empty());
}

TEST_F(PrefsTest, WritesAndDeletesPersistAcrossReopen) {
    const std::string big(2048, 'x');
    {
        PrefsStore store(file);
        store.SetString("s", "first");
        store.SetString("s", big);
        store.SetInt("checkCount", 3);
        store.SetInt("isWriteReview", 1);
        store.SetString("gone", "soon");
        EXPECT_TRUE(store.DeleteKey("gone"));
        // Deleting an absent key counts as success, since the key is gone afterwards either way.
        EXPECT_TRUE(store.DeleteKey("never there"));
        store.Save();
    }
    {
        PrefsStore store(file);
        EXPECT_EQ(store.GetString("s"), big);
        EXPECT_EQ(store.GetInt("checkCount"), 3);
        EXPECT_EQ(store.GetInt("isWriteReview"), 1);
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("s"));
        // No Save follows this write, yet the next store must read 9: closing the store is enough
        // to keep it.
        store.SetInt("afterDeleteAll", 9);
    }
    PrefsStore store(file);
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_FALSE(store.HasKey("checkCount"));
    EXPECT_EQ(store.GetInt("afterDeleteAll"), 9);
    EXPECT_TRUE(log.empty());
}

TEST_F(PrefsTest, GroupCommitsAllWritesOrNone) {
    {
        PrefsStore store(file);
        store.SetString("s", "old s");
        store.SetInt("count", 1);

        {  // Committed: every write is stored.
            // A group spans the life of this object. Leaving the scope without a successful Commit
            // undoes its writes, which the next block relies on.
            PrefsStore::WriteGroup group(store);
            store.SetString("s", "new s");
            store.SetString("sl", "new sl");
            EXPECT_EQ(store.GetString("sl"), "new sl");  // visible inside the group
            EXPECT_TRUE(group.Commit());
        }
        {  // Dropped without Commit: nothing, including a delete and a DeleteAll.
            PrefsStore::WriteGroup group(store);
            store.SetString("s", "dropped");
            store.DeleteKey("sl");
            store.SetInt("count", 2);
            store.DeleteAll();
            store.SetString("extra", "dropped");
        }
        {  // Cancelling an inner group drops the whole outer group and refuses its later writes.
            PrefsStore::WriteGroup outer(store);
            store.SetString("s", "dropped too");
            {
                PrefsStore::WriteGroup inner(store);
                store.SetInt("count", 3);
                // Nested groups share one outcome. The cancel reaches past the inner scope, so
                // "late" is refused and the outer Commit returns false although nobody cancelled
                // the outer group itself.
                inner.Cancel();
            }
            EXPECT_FALSE(store.SetString("late", "refused"));
            EXPECT_FALSE(outer.Commit());
        }
        // Transaction commits once the callback returns. The count goes from 1 straight to 4,
        // because the 2 and the 3 belonged to dropped groups.
        EXPECT_TRUE(store.Transaction([&] {
            store.SetInt("count", 4);
            store.SetInt("other", 5);
        }));

        EXPECT_EQ(store.GetString("s"), "new s");
        EXPECT_EQ(store.GetString("sl"), "new sl");
        EXPECT_EQ(store.GetInt("count"), 4);
        EXPECT_FALSE(store.HasKey("extra"));
        EXPECT_FALSE(store.HasKey("late"));
    }
    // The first store is closed by now, so these reads come from the file and show that the
    // rollbacks hold there as well as in memory.
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetString("s"), "new s");
    EXPECT_EQ(reopened.GetString("sl"), "new sl");
    EXPECT_EQ(reopened.GetInt("count"), 4);
    EXPECT_EQ(reopened.GetInt("other"), 5);
    EXPECT_FALSE(reopened.HasKey("extra"));
    EXPECT_FALSE(reopened.HasKey("late"));
}

// The file refuses one key (a trigger added by another connection), so a write fails inside SQLite.
TEST_F(PrefsTest, GroupWithAFailedWriteLeavesNothingAndReportsIt) {
    {
        PrefsStore store(file);
        store.SetString("s", "old s");
        // The trigger is stored in the database file, so it also acts on the connection the store
        // already has open. It aborts inserts of the key "refused" and lets the others through.
        ExecuteOnFile(
            "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'refused' "
            "BEGIN SELECT RAISE(ABORT, 'refused by test'); END;");

        {
            PrefsStore::WriteGroup group(store);
            EXPECT_TRUE(store.SetString("s", "new s"));
            EXPECT_TRUE(store.SetString("sl", "new sl"));
            // This one failure undoes the two writes that had already returned true, and the group
            // stays failed: "after" is refused although the trigger would allow it.
            EXPECT_FALSE(store.SetString("refused", "x"));
            EXPECT_EQ(store.GetString("s"), "old s");  // already undone in memory
            EXPECT_FALSE(store.SetString("after", "x"));
            EXPECT_FALSE(group.Commit());
        }
        // The callback ignores the results of its writes, and Transaction still returns false, so
        // a caller can rely on that single result.
        EXPECT_FALSE(store.Transaction([&] {
            store.SetString("s", "from transaction");
            store.SetString("refused", "x");
        }));
        // A single failed write keeps the previous value.
        EXPECT_FALSE(store.SetString("refused", "x"));
        EXPECT_FALSE(store.HasKey("refused"));

        EXPECT_EQ(store.GetString("s"), "old s");
        EXPECT_FALSE(store.HasKey("sl"));
        EXPECT_FALSE(store.HasKey("after"));
        EXPECT_TRUE(Logged(file.string()));
        // The text given to RAISE must reach the log, so that the reason from SQLite is not lost.
        EXPECT_TRUE(Logged("refused by test"));

        // A failed group must not leave the store stuck; the next write outside it goes through
        // and is found again after reopening.
        EXPECT_TRUE(store.SetString("sl", "later writes work"));
    }
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetString("s"), "old s");
    EXPECT_EQ(reopened.GetString("sl"), "later writes work");
    EXPECT_FALSE(reopened.HasKey("refused"));
    EXPECT_FALSE(reopened.HasKey("after"));
}

// A file that is not a database is moved aside (bytes kept) and a new store starts; a damaged
// database or an unusable path is left untouched and the store works in memory.
TEST_F(PrefsTest, BrokenFileIsReportedKeptAndNeverCrashes) {
    const std::string garbage = "this is not a database, just some bytes a tool left behind";

    {  // Not a database at all, twice: .corrupt-1, then .corrupt-2.
        // The store of the first pass closes at the end of the loop body, before new garbage
        // overwrites its file. The number in the content tells which file was moved where, so the
        // second pass would notice if .corrupt-1 had been reused.
        for (int n = 1; n <= 2; ++n) {
            log.clear();
            WriteBytes(file, garbage + std::to_string(n));
            PrefsStore store(file);
            EXPECT_TRUE(Logged(file.string())) << n;
            EXPECT_TRUE(Logged("not a database"));
            fs::path aside = file.string() + ".corrupt-" + std::to_string(n);
            EXPECT_EQ(ReadBytes(aside), garbage + std::to_string(n));
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.SetString("s", "saved again"));
        }
        log.clear();
        // The replacement has to be a normal database: it opens again with its value and without a
        // message.
        PrefsStore reopened(file);
        EXPECT_EQ(reopened.GetString("s"), "saved again");
        EXPECT_TRUE(log.empty());
    }

    {  // A database whose pages are damaged.
        {
            PrefsStore store(file);
            PrefsStore::WriteGroup group(store);
            // The values alone take 200 * 300 = 60000 bytes, which puts plenty of data beyond the
            // offset where the damage starts. The scope then closes the store, so the raw bytes
            // are read from a file no longer in use.
            for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'v'));
            ASSERT_TRUE(group.Commit());
        }
        std::string bytes = ReadBytes(file);
        ASSERT_GT(bytes.size(), 8192u);
        // The first 4096 bytes stay whole, including the SQLite header, so the file still passes
        // for a database and is not handled like the garbage above. From there every seventh byte
        // is overwritten: 4096, 4103, 4110 and so on.
        for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
        WriteBytes(file, bytes);

        log.clear();
        PrefsStore store(file);
        EXPECT_TRUE(Logged(file.string()));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.SetString("s", "kept in memory"));
        EXPECT_EQ(store.GetString("s"), "kept in memory");
        // The write above went to memory only, so the damaged file must still match byte for byte
        // and remains available for a rescue.
        EXPECT_EQ(ReadBytes(file), bytes);
    }

    {  // A path that is a folder.
        fs::path folderFile = folder / "folder.sqlite";
        fs::create_directory(folderFile);
        log.clear();
        PrefsStore store(folderFile);
        EXPECT_TRUE(Logged(folderFile.string()));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.SetInt("characterId", 4));
        EXPECT_EQ(store.GetInt("characterId"), 4);
        EXPECT_TRUE(fs::is_directory(folderFile));
    }
}

TEST_F(PrefsTest, PlayerPrefsForwardsToTheInstalledStoreAndOtherwiseToMemory) {
    PlayerPrefs::Use(nullptr);
    // The fallback memory store is shared by the whole process, so values left by earlier tests
    // are cleared first.
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::SetString("s", "in memory"));
    EXPECT_EQ(PlayerPrefs::GetString("s"), "in memory");

    {
        PrefsStore store(file);
        PlayerPrefs::Use(&store);
        // Installing a store switches over completely: the value set in memory is not copied and
        // does not shine through.
        EXPECT_FALSE(PlayerPrefs::HasKey("s"));
        PlayerPrefs::SetInt("characterId", 12);
        {
            // This group takes no store argument; it works on the one installed by Use.
            PlayerPrefs::WriteGroup group;
            PlayerPrefs::SetString("s", "grouped s");
            PlayerPrefs::SetString("sl", "grouped sl");
            EXPECT_TRUE(group.Commit());
        }
        {
            PlayerPrefs::WriteGroup group;
            PlayerPrefs::SetString("s", "dropped");
        }
        EXPECT_TRUE(PlayerPrefs::DeleteKey("sl"));
        PlayerPrefs::Save();
        EXPECT_EQ(store.GetString("s"), "grouped s");
        EXPECT_EQ(PlayerPrefs::GetInt("characterId"), 12);
        // PlayerPrefs was given the address of a local store, so it must be detached before the
        // scope ends and the store is destroyed.
        PlayerPrefs::Use(nullptr);
    }
    // The memory store kept its own value all along and saw none of the writes made while the file
    // store was installed.
    EXPECT_EQ(PlayerPrefs::GetString("s"), "in memory");
    EXPECT_FALSE(PlayerPrefs::HasKey("characterId"));
    PlayerPrefs::DeleteAll();

    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetString("s"), "grouped s");
    EXPECT_FALSE(reopened.HasKey("sl"));
    EXPECT_EQ(reopened.GetInt("characterId"), 12);
}

// The pair "s" / "sl" the game writes together, both carrying the same counter.
std::string PairValue(const char* key, long counter) {
    char fill = static_cast<char>((key[1] ? 'A' : 'a') + counter % 26);
    return std::to_string(counter) + ":" + std::string(key[1] ? 1500 : 2000, fill);
}

// A child process writes the pair in groups and reports each returned Commit() through a pipe; it is
// killed at a random point. The file must then hold one whole pair, at least as new as the last report.
TEST_F(PrefsTest, KilledWriterLeavesTheLastReportedGroupWhole) {
    std::random_device device;
    const unsigned seed = device();
    // The seed differs on each run and is printed with a failure, so the same kill points can be
    // set again. The exact moment of the kill still depends on scheduling.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::error_code error;
        // The -wal and -shm files belong to the database and may survive a killed writer. They go
        // with it, so that an old log is not applied to the next round's file. The error argument
        // keeps a missing file from throwing.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, error);
        const long killAfter = std::uniform_int_distribution<long>(1, 120)(random);

        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            // The store is opened after the fork because an SQLite connection must not be carried
            // into a child process.
            PrefsStore store(file);
            for (long counter = 1; counter < 10'000'000; ++counter) {
                PrefsStore::WriteGroup group(store);
                store.SetString("s", PairValue("s", counter));
                store.SetString("sl", PairValue("sl", counter));
                // _exit skips destructors and the buffers copied from the parent, so the child
                // cannot print or clean up on the parent's behalf. The differing codes show up in
                // the status message below.
                if (!group.Commit()) _exit(2);
                // The report follows the return of Commit, so each number the parent reads stands
                // for a finished group. Pipe writes this small arrive in one piece.
                if (write(pipeEnds[1], &counter, sizeof counter) != sizeof counter) _exit(3);
            }
            _exit(0);
        }
        // The parent must give up its own write end; otherwise read would never see the end of the
        // pipe and the loop below would hang after the child's death.
        close(pipeEnds[1]);

        long reported = 0;
        long counter = 0;
        bool killed = false;
        // Reading goes on after the kill to drain reports still in the pipe. With killAfter 50 the
        // child may already have sent 53 by the time it dies, and then 53 is the number the file
        // is held to.
        while (read(pipeEnds[0], &counter, sizeof counter) == sizeof counter) {
            reported = counter;
            if (!killed && reported >= killAfter) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(pipeEnds[0]);
        int status = 0;
        // Waiting makes sure the child is gone, and its file locks with it, before the parent
        // opens the database.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Only death by the signal counts. A child that left by itself, after a failed commit or
        // report, fails the test here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        ASSERT_GE(reported, killAfter);

        log.clear();
        PrefsStore store(file);
        // Opening after the kill has to recover silently. The first log line is read only when the
        // check fails, so an empty log is no problem.
        EXPECT_TRUE(log.empty()) << log.front();
        std::string s = store.GetString("s");
        std::string sl = store.GetString("sl");
        // atol stops at the colon, so "27:bbb" gives 27. A missing value gives 0, and the
        // comparison below still fails, because the pair for 0 is not an empty string.
        long stored = std::atol(s.c_str());
        EXPECT_EQ(s, PairValue("s", stored));
        // The counter comes from "s", so an "sl" left over from another group is caught even when
        // it is whole in itself.
        EXPECT_EQ(sl, PairValue("sl", stored));
        // The child may have committed one more group before the kill, without reporting it.
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
    }
}

}  // namespace
