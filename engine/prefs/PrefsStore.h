// PrefsStore: the key-value preference store (string and int values) kept in one SQLite file, with an
// in-memory cache for reads and grouped writes that commit in one transaction.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Every operation runs on the main thread. A write returns once the value is committed and synced to
// the file: from then on it survives the process being killed or a power loss, and an interrupted
// write never leaves a corrupt file.
//
// A file that cannot be used never crashes the game: the problem is logged (naming the file) and the
// store keeps working in memory for the session, leaving the file as it is. When only writing is
// impossible (a full disk, a read-only folder), what the file holds is read first. The one exception is a
// file that is certainly not a database (it lacks the SQLite header): it is renamed aside to
// "<file>.corrupt-<n>" and a fresh store is created, so the game can save again.
class PrefsStore {
public:
    // A store that lives in memory only (nothing is written anywhere).
    PrefsStore();
    // Opens (or creates) the store in `file`, usually the data folder's "prefs.sqlite".
    explicit PrefsStore(std::filesystem::path file);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Writes return false when the value could not be stored; the store then keeps its previous value.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // A key holding the other kind of value reads as the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;

    // Every write is already committed when it returns; kept as the point where callers mark a save.
    void Save();

    // True when values go to the file; false for a memory-only store or one whose file was unusable.
    bool IsPersistent() const { return db_ != nullptr; }

    // Why what is written is not being kept (the file could not be opened, or the latest write
    // failed: a full disk, a read-only folder), or empty while writes are kept. Each time writes stop
    // being kept is logged once and counted, so a caller can say so once each time.
    const std::string& problem() const { return problem_; }
    int problemCount() const { return problemCount_; }
    const std::filesystem::path& File() const { return file_; }

    // Writes made while a group is open commit together at Commit() or not at all. The group rolls
    // back when it is destroyed without Commit(), when Cancel() is called, or when one of its writes
    // fails (later writes of that group are refused). Groups nest: an inner group joins the outer
    // one, and only the outermost Commit() writes.
    //     PrefsStore::WriteGroup group(store);
    //     store.SetString("s", s);
    //     store.SetString("sl", sl);
    //     bool saved = group.Commit();
    class WriteGroup {
    public:
        explicit WriteGroup(PrefsStore& store);
        ~WriteGroup();
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;

        // True when every write of the group is stored (for an inner group: none has failed so far).
        bool Commit();
        // Drops every write of the group (for an inner group: of the whole outer group).
        void Cancel();

    private:
        PrefsStore* store_;
        bool open_ = true;
    };

    // Runs `writes` as one group and commits it; returns whether it was stored.
    bool Transaction(const std::function<void()>& writes);

private:
    enum class Kind { String, Int };
    struct Entry {
        Kind kind = Kind::String;
        std::string text;
        int number = 0;
    };
    using Cache = std::map<std::string, Entry, std::less<>>;
    struct Statements;

    void Open();
    bool OpenDatabase();
    void ReadWhatIsSaved();
    bool LoadCache();
    void Close(bool keepFileAsIs);
    bool MoveAside();
    std::string DatabaseError() const;

    void Problem(const std::string& message);  // logs the first of a run of failures
    void WriteKept();                           // a write reached the file: failures are over
    bool Write(std::string_view key, const Entry* entry);  // nullptr deletes the key
    bool WriteAll();                                        // deletes every key
    bool Step(sqlite3_stmt* statement);
    void Remember(std::string_view key);
    void BeginGroup();
    bool EndGroup(bool commit);
    void RollBackGroup();

    std::filesystem::path file_;
    std::string problem_;
    int problemCount_ = 0;
    bool failedOnWrite_ = false;  // opening failed for the disk or rights, not for the file's contents
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    Cache cache_;

    // The open group: nesting depth, whether a write failed, and the cache entries it replaced.
    int groupDepth_ = 0;
    bool groupFailed_ = false;
    std::map<std::string, std::optional<Entry>, std::less<>> groupUndo_;
};

}  // namespace engine
