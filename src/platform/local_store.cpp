#include "platform/local_store.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

namespace escape::platform {

namespace {

constexpr std::string_view kKindNames[] = {"none", "flag", "number", "text", "list", "clip"};

std::optional<StoreKind> kindFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKindNames); ++i) {
        if (kKindNames[i] == name) return static_cast<StoreKind>(i);
    }
    return std::nullopt;
}

std::string encodeList(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

std::optional<std::vector<int>> decodeList(std::string_view text) {
    std::vector<int> list;
    if (text.empty()) return list;
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        int item = 0;
        auto [next, ec] = std::from_chars(p, end, item);
        if (ec != std::errc()) return std::nullopt;
        list.push_back(item);
        if (next == end) return list;
        if (*next != ',') return std::nullopt;
        p = next + 1;
    }
}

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

// Turns the kind and value columns of one row back into a value, or nothing when they
// don't go together.
std::optional<StoreValue> decodeRow(StoreKind kind, sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    switch (kind) {
        case StoreKind::None:
            if (type == SQLITE_NULL) return StoreValue{};
            break;
        case StoreKind::Flag:
            if (type == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
                if (v == 0 || v == 1) return StoreValue{v == 1};
            }
            break;
        case StoreKind::Number:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                return StoreValue{sqlite3_column_double(stmt, column)};
            }
            break;
        case StoreKind::Text:
            if (type == SQLITE_TEXT) return StoreValue{std::string(columnText(stmt, column))};
            break;
        case StoreKind::List:
            if (type == SQLITE_TEXT) {
                if (auto list = decodeList(columnText(stmt, column))) return StoreValue{*list};
            }
            break;
        case StoreKind::Clip:
            if (type == SQLITE_TEXT) return StoreValue{StoredClip{std::string(columnText(stmt, column))}};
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

StoreKind kindOf(const StoreValue& value) { return static_cast<StoreKind>(value.index()); }

std::string_view kindName(StoreKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string describe(const StoreValue& value) {
    std::string out(kindName(kindOf(value)));
    if (const bool* flag = std::get_if<bool>(&value)) {
        out += *flag ? " true" : " false";
    } else if (const double* number = std::get_if<double>(&value)) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *number);
        out += ' ';
        out.append(buffer, ec == std::errc() ? end : buffer);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        out += " \"" + *text + '"';
    } else if (const auto* list = std::get_if<std::vector<int>>(&value)) {
        out += " [";
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i) out += ", ";
            out += std::to_string((*list)[i]);
        }
        out += ']';
    } else if (const StoredClip* clip = std::get_if<StoredClip>(&value)) {
        out += " \"" + clip->name + '"';
    }
    return out;
}

LocalStore::LocalStore(LogSink log) : log_(std::move(log)) {}

LocalStore::~LocalStore() { closeDatabase(); }

void LocalStore::log(const std::string& line) const {
    if (log_) log_(line);
}

bool LocalStore::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

bool LocalStore::openDatabase(const std::string& path, Failure& failure) {
    auto fail = [&](int rc) {
        failure.code = rc;
        failure.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return false;
    };
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Write-ahead log with synchronous=FULL: a commit is one append to the log followed by
    // an fsync, and a commit whose log frames did not all reach the disk is ignored on the
    // next open. So a flush that is cut off by a crash or a kill leaves the previous saved
    // game, and a flush that returned has reached the disk (NORMAL would lose the last
    // commits on power loss). The rollback journal would be as safe, but costs more
    // fsyncs per flush. The first statement below is also the first read of the file, so
    // a file that is not a database fails here.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        rc = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_OK : rc;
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

    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS store("
                      "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v2(db_, "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                            &insert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return true;
}

bool LocalStore::loadRows(Failure& failure) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM store", -1, &stmt, nullptr);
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
        if (kind) value = decodeRow(*kind, stmt, 2);
        if (!value) {
            log("local store: skipped key '" + key + "': kind '" + std::string(kindText) +
                "' with a " + std::string(sqlTypeName(sqlite3_column_type(stmt, 2))) +
                " value cannot be read");
            continue;
        }
        values_.insert_or_assign(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_OK) {
        failure.code = rc;
        failure.message = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

void LocalStore::closeDatabase() {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void LocalStore::moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::rename(path, path + ".corrupt", ec);
    if (ec) {
        log("local store: could not move " + path + " aside: " + ec.message());
        fs::remove(path, ec);
    }
    // A log or journal left beside the bad file would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string side = path + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, path + ".corrupt" + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
    fs::remove(path + "-shm", ec);
}

bool LocalStore::open(const std::string& path) {
    closeDatabase();
    values_.clear();
    path_ = path;

    for (int attempt = 0;; ++attempt) {
        Failure failure;
        if (openDatabase(path, failure) && loadRows(failure)) return true;
        closeDatabase();
        values_.clear();
        const std::string why = failure.message + ", code " + std::to_string(failure.code);
        if (attempt == 0 && isBadFile(failure.code)) {
            log("local store: " + path + " is not a readable store (" + why + "); moved it to " +
                path + ".corrupt and starting empty");
            moveAside(path);
            continue;
        }
        log("local store: cannot open " + path + " (" + why + "); playing on without a saved game");
        return false;
    }
}

void LocalStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

const LocalStore::Value* LocalStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<LocalStore::Value> LocalStore::get(std::string_view key) const {
    if (const Value* value = find(key)) return *value;
    return std::nullopt;
}

void LocalStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

namespace {
template <typename T>
std::optional<T> typed(const StoreValue* value) {
    if (!value) return std::nullopt;
    if (const T* v = std::get_if<T>(value)) return *v;
    return std::nullopt;
}
}  // namespace

std::optional<bool> LocalStore::getFlag(std::string_view key) const {
    return typed<bool>(find(key));
}
std::optional<double> LocalStore::getNumber(std::string_view key) const {
    return typed<double>(find(key));
}
std::optional<std::string> LocalStore::getText(std::string_view key) const {
    return typed<std::string>(find(key));
}
std::optional<std::vector<int>> LocalStore::getList(std::string_view key) const {
    return typed<std::vector<int>>(find(key));
}

bool LocalStore::flush() {
    if (!db_) {
        log("local store: not written, there is no database");
        return false;
    }
    std::string error;
    if (!exec("BEGIN IMMEDIATE", error)) {
        log("local store: flush failed to start: " + error);
        return false;
    }
    bool ok = exec("DELETE FROM store", error);
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        const std::string_view kind = kindName(kindOf(value));
        sqlite3_bind_text(insert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
        std::string listText;
        switch (kindOf(value)) {
            case StoreKind::None: sqlite3_bind_null(insert_, 3); break;
            case StoreKind::Flag: sqlite3_bind_int(insert_, 3, std::get<bool>(value) ? 1 : 0); break;
            case StoreKind::Number: sqlite3_bind_double(insert_, 3, std::get<double>(value)); break;
            case StoreKind::Text: {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(insert_, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
                break;
            }
            case StoreKind::List:
                listText = encodeList(std::get<std::vector<int>>(value));
                sqlite3_bind_text(insert_, 3, listText.data(), static_cast<int>(listText.size()),
                                  SQLITE_STATIC);
                break;
            case StoreKind::Clip: {
                const std::string& name = std::get<StoredClip>(value).name;
                sqlite3_bind_text(insert_, 3, name.data(), static_cast<int>(name.size()),
                                  SQLITE_STATIC);
                break;
            }
        }
        if (sqlite3_step(insert_) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            ok = false;
        }
        sqlite3_reset(insert_);
    }
    if (ok) ok = exec("COMMIT", error);
    if (!ok) {
        std::string ignored;
        exec("ROLLBACK", ignored);
        log("local store: flush failed, the previous saved game stays: " + error);
        return false;
    }
    return true;
}

void LocalStore::clear() {
    values_.clear();
    if (!db_) return;
    std::string error;
    if (!exec("DELETE FROM store", error)) log("local store: clear failed: " + error);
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

void StoreSideTable::log(const std::string& line) const {
    if (log_) log_(line);
}

std::optional<std::int64_t> StoreSideTable::read(std::string_view key) const {
    if (!store_.hasStorage()) return std::nullopt;
    auto cannotRead = [&](const std::string& why) {
        log("local store: cannot read '" + std::string(key) + "' beside the saved game: " + why);
        return std::nullopt;
    };
    SideConnection c(store_.path(), SQLITE_OPEN_READWRITE);
    if (!c.db()) return cannotRead(c.error());
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("SELECT value FROM ") + kTable + " WHERE key = ?1";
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

bool StoreSideTable::write(std::string_view key, std::int64_t value) {
    if (!store_.hasStorage()) {
        log("local store: '" + std::string(key) + "' not kept, there is no database");
        return false;
    }
    SideConnection c(store_.path(), SQLITE_OPEN_READWRITE);
    std::string error = c.error();
    if (c.db()) {
        const std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + kTable +
                                   "(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
        const std::string upsert =
            std::string("INSERT INTO ") + kTable +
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
