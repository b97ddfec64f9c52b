// The desktop's store backend: an SQLite database file with one row per key (key, kind,
// value), written whole in one transaction by each write, and a table of its own for the
// side values.
#pragma once

#include <functional>
#include <string>

#include "platform/local_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace escape::platform {

class SqliteStoreBackend final : public StoreBackend {
public:
    explicit SqliteStoreBackend(LogSink log) : log_(std::move(log)) {}
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    // A file that is not a readable store is logged; if every one of its rows can still
    // be read, the file is rebuilt from them (a copy of the damaged file is kept);
    // otherwise it is moved aside and replaced by an empty one. Damaged copies are named
    // `<path>.corrupt-<UTC time stamp>` and never overwrite one another.
    bool open(const std::string& path, StoreValues& values) override;
    bool hasStorage() const override { return db_ != nullptr; }
    bool write(const StoreValues& values, int waitMs) override;
    const std::string& lastWriteError() const override { return lastWriteError_; }
    bool lastWriteBusy() const override { return lastWriteBusy_; }
    std::optional<std::int64_t> readSide(std::string_view key) const override;
    bool writeSide(std::string_view key, std::int64_t value) override;
    // Before each write the backend checks that its path still names the file it has
    // open; a file removed or replaced meanwhile is given up, the path opened again (a new
    // file, or what stands there now) and the whole working set written there.
    void setFileReplacedHook(std::function<void()> hook) override { fileReplaced_ = std::move(hook); }
    StoreRepair lastRepair() const override { return repair_; }

private:
    struct Failure {
        int code = 0;  // SQLite result code
        std::string message;
    };
    bool openDatabase(const std::string& path, int busyTimeoutMs, Failure& failure);
    // Reads the rows of `select` into `values`; false with the failure if the reading
    // stopped before the end.
    bool loadRows(sqlite3* db, const char* select, StoreValues& values, Failure& failure) const;
    void closeDatabase();
    // Reads every row a damaged file still gives: through SQLite as far as it reads, then
    // straight from the pages it could not; true if SQLite read all of them.
    bool salvageRows(const std::string& path, StoreValues& values) const;
    // Loads the rows of a file that cannot be opened for writing; true if it could be read.
    bool readOnly(const std::string& path, StoreValues& values) const;
    // Writes `values` to a new file and puts it in place of `path`.
    bool rebuild(const std::string& path, const StoreValues& values, bool everyRow, std::string& error) const;
    bool moveAside(const std::string& path) const;
    bool writeNow(const StoreValues& values);
    // Notes which file the path names now (device and inode), once the database is open.
    void rememberFile();
    // The path no longer names the file open (removed, or another file moved there).
    bool fileWasReplaced() const;
    void followPath();
    void log(const std::string& line) const;

    LogSink log_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;  // prepared once, reused by every write
    std::string openError_;           // why open() found no database
    std::string lastWriteError_;
    bool lastWriteBusy_ = false;
    bool fileKnown_ = false;
    unsigned long long fileDevice_ = 0;
    unsigned long long fileInode_ = 0;
    std::function<void()> fileReplaced_;
    StoreRepair repair_;
};

}  // namespace escape::platform
