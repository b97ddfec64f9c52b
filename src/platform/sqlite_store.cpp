#include "platform/sqlite_store.h"

#include "platform/sqlite_page_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace escape::platform {

std::unique_ptr<StoreBackend> makeStoreBackend(LogSink log) {
    return std::make_unique<SqliteStoreBackend>(std::move(log));
}

namespace {

std::string_view columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

std::string_view sqlTypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "integer";
        case SQLITE_FLOAT: return "real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "blob";
        default: return "null";
    }
}

// One column of a row, however it was read: through SQLite or straight from its page.
struct Column {
    int type = SQLITE_NULL;  // SQLITE_INTEGER ... SQLITE_NULL
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string_view text;
};

Column columnOf(sqlite3_stmt* stmt, int column) {
    Column c;
    c.type = sqlite3_column_type(stmt, column);
    if (c.type == SQLITE_INTEGER) c.integer = sqlite3_column_int64(stmt, column);
    if (c.type == SQLITE_INTEGER || c.type == SQLITE_FLOAT) c.real = sqlite3_column_double(stmt, column);
    if (c.type == SQLITE_TEXT) c.text = columnText(stmt, column);
    return c;
}

Column columnOf(const ScannedValue& value) {
    Column c;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        c.type = SQLITE_INTEGER;
        c.integer = *i;
        c.real = static_cast<double>(*i);
    } else if (const double* d = std::get_if<double>(&value)) {
        c.type = SQLITE_FLOAT;
        c.real = *d;
    } else if (const std::string* t = std::get_if<std::string>(&value)) {
        c.type = SQLITE_TEXT;
        c.text = *t;
    } else if (std::holds_alternative<ScannedBlob>(value)) {
        c.type = SQLITE_BLOB;
    }
    return c;
}

// Turns the kind and value columns of one row back into a value, or nothing when they
// don't go together.
std::optional<StoreValue> decodeRow(StoreKind kind, const Column& value, const BadEntrySink& badEntry) {
    switch (kind) {
        case StoreKind::None:
            if (value.type == SQLITE_NULL) return StoreValue{};
            break;
        case StoreKind::Flag:
            if (value.type == SQLITE_INTEGER && (value.integer == 0 || value.integer == 1)) {
                return StoreValue{value.integer == 1};
            }
            break;
        case StoreKind::Number:
            if (value.type == SQLITE_INTEGER || value.type == SQLITE_FLOAT) return StoreValue{value.real};
            break;
        case StoreKind::Text:
            if (value.type == SQLITE_TEXT) return StoreValue{std::string(value.text)};
            break;
        case StoreKind::List:
            if (value.type == SQLITE_TEXT) return StoreValue{readListText(value.text, badEntry)};
            break;
        case StoreKind::Clip:
            if (value.type == SQLITE_TEXT) return StoreValue{StoredClip{std::string(value.text)}};
            break;
    }
    return std::nullopt;
}

// Failures that say the file itself is not a store of ours; anything else (locked, no
// permission, disk full) is about the moment or the place, and the file is left alone.
bool isBadFile(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT;
}

}  // namespace

SqliteStoreBackend::~SqliteStoreBackend() { closeDatabase(); }

void SqliteStoreBackend::log(const std::string& line) const {
    if (log_) log_(line);
}

namespace {

// At program start a store that another process is writing is waited for a moment; in
// play a busy store is never waited on: the save is tried again after a frame.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kPlayBusyTimeoutMs = 0;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
constexpr const char* kInsertRow = "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3)";

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Binds one value into the insert statement and runs it.
int insertRow(sqlite3_stmt* insert, const std::string& key, const StoreValue& value) {
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    const std::string_view kind = kindName(kindOf(value));
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
    std::string listText;
    auto bindText = [insert](const std::string& text) {
        sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    };
    switch (kindOf(value)) {
        case StoreKind::None: sqlite3_bind_null(insert, 3); break;
        case StoreKind::Flag: sqlite3_bind_int(insert, 3, std::get<bool>(value) ? 1 : 0); break;
        case StoreKind::Number: sqlite3_bind_double(insert, 3, std::get<double>(value)); break;
        case StoreKind::Text: bindText(std::get<std::string>(value)); break;
        case StoreKind::List:
            listText = escape::platform::listText(std::get<std::vector<int>>(value));
            bindText(listText);
            break;
        case StoreKind::Clip: bindText(std::get<StoredClip>(value).name); break;
    }
    const int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A name beside `path` for a damaged copy that no earlier copy holds:
// `<path>.corrupt-20260101-120000`, with `-2`, `-3` ... after it when one second saw more.
std::string freeAsideName(const std::string& path) {
    namespace fs = std::filesystem;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    std::error_code ec;
    std::string name = base;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Makes a rename in `folder` last across a power cut.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool SqliteStoreBackend::openDatabase(const std::string& path, int busyTimeoutMs, Failure& failure) {
    auto fail = [&](int rc) {
        failure.code = rc;
        failure.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return false;
    };
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);

    // Write-ahead log with synchronous=FULL: a commit is one append to the log followed by
    // an fsync, and a commit whose log frames did not all reach the disk is ignored on the
    // next open. So a flush that is cut off by a crash or a kill leaves the previous saved
    // game, and a flush that returned has reached the disk (NORMAL would lose the last
    // commits on power loss). The rollback journal would be as safe, but costs more
    // fsyncs per flush. The first statement below is also the first read of the file, so
    // a file that is not a database fails here. A file that cannot be written keeps its
    // journal mode and is read all the same: its saves fail and say so.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        rc = (rc == SQLITE_ROW || rc == SQLITE_DONE || (rc & 0xff) == SQLITE_READONLY) ? SQLITE_OK : rc;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    // A truncated or scribbled file may still open and read in part; check it whole.
    // The store is a few kilobytes, so this is cheap.
    stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const std::string_view verdict = columnText(stmt, 0);
            if (verdict != "ok") {
                failure.code = SQLITE_CORRUPT;
                failure.message = "integrity check: " + std::string(verdict);
                sqlite3_finalize(stmt);
                return false;
            }
        }
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return fail(rc);

    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) return fail(rc);
    rc = sqlite3_prepare_v2(db_, kInsertRow, -1, &insert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return true;
}

bool SqliteStoreBackend::loadRows(sqlite3* db, const char* select, StoreValues& values, Failure& failure) const {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, select, -1, &stmt, nullptr);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            log("local store: skipped a row whose key is not a text");
            continue;
        }
        std::string key(columnText(stmt, 0));
        const std::string_view kindText = columnText(stmt, 1);
        const auto kind = kindFromName(kindText);
        std::optional<StoreValue> value;
        if (kind) {
            value = decodeRow(*kind, columnOf(stmt, 2), [&](std::string_view entry, std::string_view why) {
                log("local store: key '" + key + "': dropped the list entry '" + std::string(entry) + "' (" +
                    std::string(why) + "); kept the others in their order");
            });
        }
        if (!value) {
            log("local store: skipped key '" + key + "': kind '" + std::string(kindText) +
                "' with a " + std::string(sqlTypeName(sqlite3_column_type(stmt, 2))) +
                " value cannot be read");
            continue;
        }
        values.insert_or_assign(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_OK) {
        failure.code = rc;
        failure.message = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

void SqliteStoreBackend::closeDatabase() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStoreBackend::salvageRows(const std::string& path, StoreValues& values) const {
    values.clear();
    sqlite3* db = nullptr;
    bool whole = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        Failure ignored;
        // Straight through the table: its key index may be the damaged part. The rows
        // before the point where the reading stops are kept.
        whole = loadRows(db, "SELECT key, kind, value FROM store NOT INDEXED", values, ignored);
    }
    sqlite3_close(db);
    if (whole) return true;

    // Page by page: a damaged page, or a damaged page above it in the table's tree, costs
    // only the rows on it. What SQLite did read stands.
    const std::size_t readBySqlite = values.size();
    const PageScan scan = scanTableLeaves(path, 3);
    for (const ScannedRow& row : scan.rows) {
        const auto* key = std::get_if<std::string>(&row.columns[0]);
        const auto* kindText = std::get_if<std::string>(&row.columns[1]);
        if (!key || !kindText || values.count(*key)) continue;
        const auto kind = kindFromName(*kindText);
        if (!kind) continue;
        auto value = decodeRow(*kind, columnOf(row.columns[2]), {});
        if (value) values.emplace(*key, std::move(*value));
    }
    log("local store: read " + std::to_string(readBySqlite) + " rows of " + path + " through SQLite and " +
        std::to_string(values.size() - readBySqlite) + " more from its " + std::to_string(scan.pages) + " pages (" +
        std::to_string(scan.damagedPages) + " damaged)");
    return false;
}

bool SqliteStoreBackend::rebuild(const std::string& path, const StoreValues& values, bool everyRow,
                                 std::string& error) const {
    namespace fs = std::filesystem;
    const std::string fresh = path + ".rebuild";
    std::error_code ec;
    fs::remove(fresh, ec);
    fs::remove(fresh + "-journal", ec);
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    int rc = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A rollback journal here: the file is complete on its own once closed.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kInsertRow, -1, &insert, nullptr);
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        rc = insertRow(insert, it->first, it->second);
    }
    sqlite3_finalize(insert);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        fs::remove(fresh, ec);
        return false;
    }

    // The damaged file stays as it was under a name of its own; its log goes with it, as
    // it would be replayed into the new file. Then the new file takes the store's name in
    // one step.
    const std::string aside = freeAsideName(path);
    fs::copy_file(path, aside, ec);
    if (ec) log("local store: could not keep a copy of the damaged " + path + ": " + ec.message());
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    fs::rename(fresh, path, ec);
    if (ec) {
        error = "could not put the rebuilt file in place: " + ec.message();
        fs::remove(fresh, ec);
        return false;
    }
    syncFolder(fs::path(path).parent_path());
    log("local store: " + path + " was damaged; rebuilt it from " +
        (everyRow ? "all its " : "the ") + std::to_string(values.size()) +
        (everyRow ? " rows" : " rows that could still be read") + ", the damaged file is kept as " + aside);
    return true;
}

bool SqliteStoreBackend::moveAside(const std::string& path) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string aside = freeAsideName(path);
    fs::rename(path, aside, ec);
    if (ec) {
        log("local store: could not move " + path + " aside (" + ec.message() + "); leaving it as it is");
        return false;
    }
    // A log or journal left beside the bad file would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string side = path + suffix;
        if (fs::exists(side, ec)) fs::rename(side, aside + suffix, ec);
    }
    fs::remove(path + "-shm", ec);
    log("local store: moved it to " + aside + " and starting empty");
    return true;
}

bool SqliteStoreBackend::open(const std::string& path, StoreValues& values) {
    closeDatabase();
    values.clear();
    path_ = path;
    openError_.clear();
    repair_ = {};

    for (int attempt = 0;; ++attempt) {
        Failure failure;
        if (openDatabase(path, kOpenBusyTimeoutMs, failure) &&
            loadRows(db_, "SELECT key, kind, value FROM store", values, failure)) {
            sqlite3_busy_timeout(db_, kPlayBusyTimeoutMs);
            rememberFile();
            return true;
        }
        closeDatabase();
        values.clear();
        const std::string why = failure.message + ", code " + std::to_string(failure.code);
        if (attempt == 0 && isBadFile(failure.code)) {
            log("local store: " + path + " is not a readable store (" + why + ")");
            std::string error;
            const bool everyRow = salvageRows(path, values);
            if (!values.empty()) {
                const std::size_t rows = values.size();
                if (rebuild(path, values, everyRow, error)) {
                    repair_ = {everyRow ? StoreRepair::Outcome::Rebuilt : StoreRepair::Outcome::RebuiltInPart, rows};
                    continue;
                }
                log("local store: could not rebuild " + path + ": " + error);
            }
            values.clear();
            if (moveAside(path)) {
                repair_ = {StoreRepair::Outcome::StartedAfresh, 0};
                continue;
            }
        }
        openError_ = failure.message;
        if (readOnly(path, values)) {
            log("local store: cannot write " + path + " (" + why + "); its saved game is read, and saving will fail");
        } else {
            log("local store: cannot open " + path + " (" + why + "); playing on without a saved game");
        }
        return false;
    }
}

bool SqliteStoreBackend::readOnly(const std::string& path, StoreValues& values) const {
    // Unchanging while we read: nothing is written beside it (no -shm), which a file in a
    // folder we may not write needs.
    const std::string uri = "file:" + path + "?immutable=1";
    sqlite3* db = nullptr;
    bool read = false;
    if (::access(path.c_str(), R_OK) == 0 &&
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        Failure ignored;
        read = loadRows(db, "SELECT key, kind, value FROM store", values, ignored);
    }
    sqlite3_close(db);
    if (!read) values.clear();
    return read;
}

bool SqliteStoreBackend::write(const StoreValues& values, int waitMs) {
    if (db_ && waitMs > 0) sqlite3_busy_timeout(db_, waitMs);
    const bool ok = writeNow(values);
    if (db_ && waitMs > 0) sqlite3_busy_timeout(db_, kPlayBusyTimeoutMs);
    return ok;
}

bool SqliteStoreBackend::writeNow(const StoreValues& values) {
    lastWriteBusy_ = false;
    lastWriteError_.clear();
    auto failed = [this](int rc, const std::string& error) {
        lastWriteBusy_ = isBusy(rc);
        lastWriteError_ = error;
        return false;
    };
    if (!db_ && !path_.empty()) {
        // What kept the store from opening may have passed (a folder in its place removed,
        // space freed): try again, without waiting and without touching what is there.
        Failure failure;
        if (openDatabase(path_, kPlayBusyTimeoutMs, failure)) {
            rememberFile();
            log("local store: " + path_ + " can be written now");
        } else {
            closeDatabase();
            openError_ = failure.message;
        }
    }
    if (db_ && fileWasReplaced()) followPath();
    if (!db_) {
        log("local store: not written, there is no database");
        return failed(SQLITE_CANTOPEN, openError_.empty() ? sqlite3_errstr(SQLITE_CANTOPEN) : openError_);
    }
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db_);
        log("local store: flush failed to start: " + error);
        return failed(rc, error);
    }
    rc = sqlite3_exec(db_, "DELETE FROM store", nullptr, nullptr, nullptr);
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        rc = insertRow(insert_, it->first, it->second);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        log("local store: flush failed, the previous saved game stays: " + error);
        return failed(rc, error);
    }
    return true;
}

void SqliteStoreBackend::rememberFile() {
    struct stat now {};
    fileKnown_ = ::stat(path_.c_str(), &now) == 0;
    fileDevice_ = now.st_dev;
    fileInode_ = now.st_ino;
}

bool SqliteStoreBackend::fileWasReplaced() const {
    if (!fileKnown_) return false;
    struct stat now {};
    if (::stat(path_.c_str(), &now) != 0) return errno == ENOENT;
    return now.st_dev != fileDevice_ || now.st_ino != fileInode_;
}

void SqliteStoreBackend::followPath() {
    struct stat now {};
    const bool removed = ::stat(path_.c_str(), &now) != 0;
    log("local store: " + path_ + (removed ? " was removed" : " was replaced by another file") +
        " while the game ran; writing the whole saved game to the file now at that path");
    // What the old file still held is left to it; what stands at the path now is opened
    // as at start (a damaged one kept aside), and the working set goes over it.
    closeDatabase();
    StoreValues standingThere;
    open(path_, standingThere);
    if (fileReplaced_) fileReplaced_();
}

// ---- the side table

namespace {

// One connection for one statement of the side table, closed when it goes.
class SideConnection {
public:
    SideConnection(const std::string& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, 500);
    }
    ~SideConnection() { sqlite3_close(db_); }
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    sqlite3* db() const { return db_; }
    const std::string& error() const { return error_; }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

bool isMissingTable(sqlite3* db) {
    return std::string_view(sqlite3_errmsg(db)).starts_with("no such table");
}

}  // namespace

std::optional<std::int64_t> SqliteStoreBackend::readSide(std::string_view key) const {
    auto cannotRead = [&](const std::string& why) {
        log("local store: cannot read '" + std::string(key) + "' beside the saved game: " + why);
        return std::nullopt;
    };
    SideConnection c(path_, SQLITE_OPEN_READWRITE);
    if (!c.db()) return cannotRead(c.error());
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("SELECT value FROM ") + StoreSideTable::kTable + " WHERE key = ?1";
    if (sqlite3_prepare_v2(c.db(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // A file that never had a side value written has no such table yet.
        if (isMissingTable(c.db())) return std::nullopt;
        return cannotRead(sqlite3_errmsg(c.db()));
    }
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<std::int64_t> value;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) {
        value = sqlite3_column_int64(stmt, 0);
    } else if (rc == SQLITE_ROW) {
        cannotRead("not a whole number; ignored");
    } else if (rc != SQLITE_DONE) {
        cannotRead(sqlite3_errmsg(c.db()));
    }
    sqlite3_finalize(stmt);
    return value;
}

bool SqliteStoreBackend::writeSide(std::string_view key, std::int64_t value) {
    SideConnection c(path_, SQLITE_OPEN_READWRITE);
    std::string error = c.error();
    if (c.db()) {
        const std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + StoreSideTable::kTable +
                                   "(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
        const std::string upsert =
            std::string("INSERT INTO ") + StoreSideTable::kTable +
            "(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_exec(c.db(), create.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(c.db(), upsert.c_str(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 2, value);
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) error = sqlite3_errmsg(c.db());
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) return true;
    }
    log("local store: '" + std::string(key) + "' not kept beside the saved game: " + error);
    return false;
}

}  // namespace escape::platform
