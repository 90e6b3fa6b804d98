// PrefsStore on SQLite: one table of (key, kind, value) rows in write-ahead-log mode, mirrored in memory.
#include "engine/prefs/PrefsStore.h"

#include "engine/core/Debug.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Copies the page's storage folder to the browser's persistent storage (the page coalesces calls).
EM_JS(void, marvask_web_persist_storage, (), {
    if (Module.marvaskPersistStorage) Module.marvaskPersistStorage();
});
#endif

namespace engine {
namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";  // 16 bytes with its terminating zero
constexpr int kBusyTimeoutMs = 1000;

const char* KindName(bool isInt) { return isInt ? "int" : "string"; }

// True when the file exists, is not empty and does not start with the SQLite header: no SQLite
// database looks like that, so it is safe to move aside. An empty file is a new database.
bool CertainlyNotADatabase(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    auto size = std::filesystem::file_size(file, error);
    if (error || size == 0) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::array<char, sizeof(kSqliteHeader)> header{};
    in.read(header.data(), header.size());
    return in.gcount() < static_cast<std::streamsize>(header.size()) ||
           std::memcmp(header.data(), kSqliteHeader, header.size()) != 0;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Binds a text without copying; an empty view may have no data, which SQLite would read as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

}  // namespace

struct PrefsStore::Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    bool Prepare(sqlite3* db) {
        auto prepare = [db](const char* sql, sqlite3_stmt*& statement) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
                   SQLITE_OK;
        };
        return prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       upsert) &&
               prepare("DELETE FROM prefs WHERE key = ?1", remove) &&
               prepare("DELETE FROM prefs", removeAll) && prepare("BEGIN IMMEDIATE", begin) &&
               prepare("COMMIT", commit) && prepare("ROLLBACK", rollback);
    }

    ~Statements() {
        for (sqlite3_stmt* statement : {upsert, remove, removeAll, begin, commit, rollback}) {
            sqlite3_finalize(statement);
        }
    }
};

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

PrefsStore::~PrefsStore() { Close(false); }

// ---------------------------------------------------------------------------------------------------
// Opening

void PrefsStore::Open() {
    std::error_code error;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);

    if (CertainlyNotADatabase(file_) && !MoveAside()) return;
    if (!OpenDatabase()) {
        if (failedOnWrite_) ReadWhatIsSaved();
        return;
    }
    if (!LoadCache()) {
        Problem("Preferences file \"" + file_.string() + "\" cannot be read (" + DatabaseError() +
                        "); keeping preferences in memory for this session and leaving the file untouched");
        Close(true);
    }
}

// Moves the file (and any log files beside it) to "<file>.corrupt-<n>" with the first free n.
bool PrefsStore::MoveAside() {
    std::error_code error;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(file_, ".corrupt-" + std::to_string(n));
        if (!std::filesystem::exists(aside, error) &&
            !std::filesystem::exists(WithSuffix(aside, "-wal"), error))
            break;
    }
    std::filesystem::rename(file_, aside, error);
    for (const char* suffix : {"-wal", "-shm"}) {
        if (error) break;
        if (std::filesystem::exists(WithSuffix(file_, suffix), error))
            std::filesystem::rename(WithSuffix(file_, suffix), WithSuffix(aside, suffix), error);
    }
    if (error) {
        Problem("Preferences file \"" + file_.string() +
                        "\" is not a database and cannot be moved aside (" + error.message() +
                        "); keeping preferences in memory for this session");
        return false;
    }
    Debug::LogError("Preferences file \"" + file_.string() + "\" is not a database; moved it to \"" +
                    aside.string() + "\" and started a new one");
    return true;
}

// When the file cannot be written (a full disk, a read-only folder), what it holds is still read, so the
// session goes on with the saved progress in memory; the file is left as it is. A file whose log holds
// commits is read only through SQLite's own read-only mode, which sees them; without a log the main
// file is all there is, and is read even where no lock file can be made.
void PrefsStore::ReadWhatIsSaved() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error)) return;
    uintmax_t logSize = std::filesystem::file_size(WithSuffix(file_, "-wal"), error);
    bool logEmpty = error || logSize == 0;
    std::string uri = "file:";
    for (char c : file_.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        if (std::strcmp(mode, "?immutable=1") == 0 && !logEmpty) break;
        sqlite3* reader = nullptr;
        bool read = sqlite3_open_v2((uri + mode).c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                    SQLITE_OK;
        db_ = reader;
        read = read && LoadCache();
        db_ = nullptr;
        sqlite3_close_v2(reader);
        if (read) {
            Debug::Log("Preferences file \"" + file_.string() + "\": read what it holds; changes stay in memory");
            return;
        }
        cache_.clear();
    }
}

// Opens the connection, checks the file and prepares the statements; on failure the store stays in memory.
bool PrefsStore::OpenDatabase() {
    int opened = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Failures of the disk or of rights, not of the file's contents: the file may still be read.
    auto writeFailure = [this] {
        int code = (db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM) & 0xff;  // the primary code of an extended one
        failedOnWrite_ = code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY ||
                         code == SQLITE_FULL || code == SQLITE_PERM || code == SQLITE_BUSY;
    };
    if (opened != SQLITE_OK) {
        writeFailure();
        Problem("Cannot open preferences file \"" + file_.string() + "\" (" + DatabaseError() +
                        "); keeping preferences in memory for this session");
        Close(true);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Check the file before anything writes to it; a database that fails is left exactly as it is.
    std::string problem;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK ||
        sqlite3_step(check) != SQLITE_ROW) {
        problem = DatabaseError();
    } else if (auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
               !result || std::strcmp(result, "ok") != 0) {
        problem = std::string("integrity check: ") + (result ? result : "no answer");
    }
    sqlite3_finalize(check);
    if (!problem.empty()) {
        writeFailure();
        Problem("Preferences file \"" + file_.string() + "\" cannot be used (" + problem +
                        "); keeping preferences in memory for this session and leaving the file untouched");
        Close(true);
        return false;
    }

    // WAL with synchronous=FULL: a commit is synced to the log before it returns, so it survives a killed
    // process and a power loss; the log is checksummed, so a torn write never corrupts the file. (A synced
    // 2 KB write measures about 0.15 ms, see bench/prefs; NORMAL would skip the sync and risk the newest
    // commits on power loss.)
    // The log is copied into the file every 100 commits and then cut back to 512 KB, so a long session
    // keeps the store small (the default would let it grow to about 4 MB before reusing it).
#ifdef __EMSCRIPTEN__
    // In the browser the file lives in memory and reaches the persistent storage as a whole after
    // each commit (one storage transaction): a plain rollback journal is enough there.
    const char* setup =
        "PRAGMA journal_mode = DELETE;"
#else
    const char* setup =
        "PRAGMA journal_mode = WAL;"
#endif
        "PRAGMA synchronous = FULL;"
        "PRAGMA wal_autocheckpoint = 100;"
        "PRAGMA journal_size_limit = 524288;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);";
    statements_ = std::make_unique<Statements>();
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK || !statements_->Prepare(db_)) {
        writeFailure();
        Problem("Cannot set up preferences file \"" + file_.string() + "\" (" + DatabaseError() +
                        "); keeping preferences in memory for this session");
        Close(true);
        return false;
    }
    return true;
}

// Reads every row into the cache. Rows read before a failure stay in memory for the session.
bool PrefsStore::LoadCache() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
        return false;
    }
    int stepped;
    while ((stepped = sqlite3_step(select)) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        if (!key || !kind) continue;
        Entry entry;
        if (std::strcmp(kind, KindName(true)) == 0) {
            entry.kind = Kind::Int;
            entry.number = static_cast<int>(sqlite3_column_int(select, 2));
        } else {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            entry.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        }
        cache_.insert_or_assign(std::string(key, static_cast<size_t>(sqlite3_column_bytes(select, 0))),
                                std::move(entry));
    }
    sqlite3_finalize(select);
    return stepped == SQLITE_DONE;
}

// Closes the connection. With keepFileAsIs the closing checkpoint is skipped, so a file that failed its
// checks is not written to.
void PrefsStore::Close(bool keepFileAsIs) {
    statements_.reset();
    if (!db_) return;
    if (keepFileAsIs) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string PrefsStore::DatabaseError() const {
    return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

// ---------------------------------------------------------------------------------------------------
// Reads

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = cache_.find(key);
    if (found == cache_.end() || found->second.kind != Kind::String) return std::string(defaultValue);
    return found->second.text;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto found = cache_.find(key);
    if (found == cache_.end() || found->second.kind != Kind::Int) return defaultValue;
    return found->second.number;
}

bool PrefsStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

// ---------------------------------------------------------------------------------------------------
// Writes

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    Entry entry{Kind::String, std::string(value), 0};
    return Write(key, &entry);
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    Entry entry{Kind::Int, {}, value};
    return Write(key, &entry);
}

bool PrefsStore::DeleteKey(std::string_view key) { return Write(key, nullptr); }

bool PrefsStore::DeleteAll() { return WriteAll(); }

void PrefsStore::Save() {}

void PrefsStore::Problem(const std::string& message) {
    if (problem_.empty()) {
        Debug::LogError(message);
        ++problemCount_;
    }
    problem_ = message;
}

void PrefsStore::WriteKept() {
    if (problem_.empty() || !db_) return;
    problem_.clear();
    Debug::Log("Preferences file \"" + file_.string() + "\" is written again");
}

bool PrefsStore::Step(sqlite3_stmt* statement) {
    int stepped = sqlite3_step(statement);
    bool done = stepped == SQLITE_DONE || stepped == SQLITE_ROW;
    if (!done) {
        Problem("Cannot write preferences file \"" + file_.string() + "\" (" + DatabaseError() + ")");
    }
    // A write outside a group, or the group's COMMIT (which counts as read-only), is now in the file.
    bool committed = done && sqlite3_get_autocommit(db_) &&
                     (statement == statements_->commit || !sqlite3_stmt_readonly(statement));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
#ifdef __EMSCRIPTEN__
    if (committed) marvask_web_persist_storage();
#else
    (void)committed;
#endif
    return done;
}

bool PrefsStore::Write(std::string_view key, const Entry* entry) {
    if (groupDepth_ > 0 && groupFailed_) return false;
    if (db_) {
        sqlite3_stmt* statement = entry ? statements_->upsert : statements_->remove;
        BindText(statement, 1, key);
        if (entry) {
            sqlite3_bind_text(statement, 2, KindName(entry->kind == Kind::Int), -1, SQLITE_STATIC);
            if (entry->kind == Kind::Int) {
                sqlite3_bind_int(statement, 3, entry->number);
            } else {
                BindText(statement, 3, entry->text);
            }
        }
        if (!Step(statement)) {
            if (groupDepth_ > 0) RollBackGroup();
            return false;
        }
        if (groupDepth_ == 0) WriteKept();
    }
    if (groupDepth_ > 0) Remember(key);
    if (entry) {
        cache_.insert_or_assign(std::string(key), *entry);
    } else if (auto found = cache_.find(key); found != cache_.end()) {
        cache_.erase(found);
    }
    return true;
}

bool PrefsStore::WriteAll() {
    if (groupDepth_ > 0 && groupFailed_) return false;
    if (db_ && !Step(statements_->removeAll)) {
        if (groupDepth_ > 0) RollBackGroup();
        return false;
    }
    if (db_ && groupDepth_ == 0) WriteKept();
    if (groupDepth_ > 0) {
        for (const auto& [key, entry] : cache_) Remember(key);
    }
    cache_.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Grouped writes

// Keeps the cache entry a group is about to replace, the first time the group touches the key.
void PrefsStore::Remember(std::string_view key) {
    if (groupUndo_.find(key) != groupUndo_.end()) return;
    auto found = cache_.find(key);
    groupUndo_.emplace(std::string(key), found == cache_.end() ? std::nullopt : std::optional(found->second));
}

void PrefsStore::BeginGroup() {
    if (groupDepth_++ > 0) return;
    groupFailed_ = false;
    groupUndo_.clear();
    if (db_ && !Step(statements_->begin)) groupFailed_ = true;
}

// Undoes the open group in the file and in the cache; later writes of the group are refused.
void PrefsStore::RollBackGroup() {
    if (db_ && !sqlite3_get_autocommit(db_)) Step(statements_->rollback);
    for (auto& [key, previous] : groupUndo_) {
        if (previous) {
            cache_.insert_or_assign(key, std::move(*previous));
        } else {
            cache_.erase(key);
        }
    }
    groupUndo_.clear();
    groupFailed_ = true;
}

bool PrefsStore::EndGroup(bool commit) {
    --groupDepth_;
    if (groupFailed_) return false;
    if (!commit) {
        RollBackGroup();
        return false;
    }
    if (groupDepth_ > 0) return true;
    if (db_ && !Step(statements_->commit)) {
        RollBackGroup();
        return false;
    }
    WriteKept();
    groupUndo_.clear();
    return true;
}

bool PrefsStore::Transaction(const std::function<void()>& writes) {
    WriteGroup group(*this);
    if (writes) writes();
    return group.Commit();
}

PrefsStore::WriteGroup::WriteGroup(PrefsStore& store) : store_(&store) { store_->BeginGroup(); }

PrefsStore::WriteGroup::~WriteGroup() { Cancel(); }

bool PrefsStore::WriteGroup::Commit() {
    if (!open_) return false;
    open_ = false;
    return store_->EndGroup(true);
}

void PrefsStore::WriteGroup::Cancel() {
    if (!open_) return;
    open_ = false;
    store_->EndGroup(false);
}

}  // namespace engine
