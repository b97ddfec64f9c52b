// The named local persistent store that keeps the saved game: an in-memory working set of
// typed values, loaded once at open and written back whole by flush(). Storage is an
// SQLite database file with one row per key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace escape::platform {

// Where the store writes its complaints (bad files, failed writes): one line each.
using LogSink = std::function<void(std::string_view)>;

// A stored reference to a display clip, kept by the name of the clip; the game writes these
// but never uses what it reads back.
struct StoredClip {
    std::string name;
    bool operator==(const StoredClip&) const = default;
};

enum class StoreKind { None, Flag, Number, Text, List, Clip };

// The alternatives are in StoreKind order. Numbers are doubles so that a stored 2.5 reads
// back as 2.5 and a reader can tell it is not a whole number.
using StoreValue =
    std::variant<std::monostate, bool, double, std::string, std::vector<int>, StoredClip>;

StoreKind kindOf(const StoreValue& value);
// "none", "flag", "number", "text", "list", "clip": also the kind column in storage.
std::string_view kindName(StoreKind kind);
// A short printable form for log lines, e.g. `text "abc"` or `list [3, 7]`.
std::string describe(const StoreValue& value);

// Told of each entry of a stored list that is dropped: the entry as written, and why.
using BadEntrySink = std::function<void(std::string_view entry, std::string_view why)>;
// Reads a list as storage writes it ("3,21,32"), leniently: spaces around the entries and
// one comma after the last are fine; an entry that is not a whole number is dropped and
// reported, and every other entry is kept in its order.
std::vector<int> readListText(std::string_view text, const BadEntrySink& bad);

class LocalStore {
public:
    using Value = StoreValue;

    explicit LocalStore(LogSink log = {});
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // Opens (creating if missing) the database at `path` and loads every row. A file that
    // is not a readable store is logged; if every one of its rows can still be read, the
    // file is rebuilt from them (a copy of the damaged file is kept); otherwise it is moved
    // aside and replaced by an empty one. Damaged copies are named
    // `<path>.corrupt-<UTC time stamp>` and never overwrite one another. Returns false
    // when no database could be had for writing; the store then works in memory (holding
    // what a read-only file gave) and flush() fails.
    bool open(const std::string& path);
    bool hasStorage() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    void set(std::string_view key, Value value);
    std::optional<Value> get(std::string_view key) const;
    // The value in place, or null; valid until the next change of the store.
    const Value* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    void remove(std::string_view key);
    std::size_t size() const { return values_.size(); }

    // Typed reads: empty when the key is missing or holds another kind.
    std::optional<bool> getFlag(std::string_view key) const;
    std::optional<double> getNumber(std::string_view key) const;
    std::optional<std::string> getText(std::string_view key) const;
    std::optional<std::vector<int>> getList(std::string_view key) const;

    // Replaces everything in storage by the working set, in one transaction: a crash at
    // any moment leaves either the previous or the new contents. False (and logged) if
    // the write failed; storage then still holds the previous contents and the working
    // set is kept for the next flush. A store that another process is writing is waited
    // for at most `waitMs` (in play 0: the flush fails at once and lastFlushBusy() says so).
    bool flush(int waitMs = 0);
    // Why the last flush failed: SQLite's reason, empty after a flush that worked.
    const std::string& lastFlushError() const { return lastFlushError_; }
    // The last flush failed only because another process held the store for a moment.
    bool lastFlushBusy() const { return lastFlushBusy_; }
    // Empties the working set and storage at once; false (as for flush) if storage could
    // not be emptied now: the next flush empties it.
    bool clear();

private:
    struct Failure {
        int code = 0;  // SQLite result code
        std::string message;
    };
    bool openDatabase(const std::string& path, int busyTimeoutMs, Failure& failure);
    // Reads the rows of `select` into the working set; false with the failure if the
    // reading stopped before the end.
    bool loadRows(sqlite3* db, const char* select, Failure& failure);
    void closeDatabase();
    // Reads every row a damaged file still gives; true if that was all of them.
    bool salvageRows(const std::string& path);
    // Loads the rows of a file that cannot be opened for writing; true if it could be read.
    bool readOnly(const std::string& path);
    // Writes the working set to a new file and puts it in place of `path`.
    bool rebuild(const std::string& path, std::string& error);
    bool moveAside(const std::string& path);
    bool flushNow();
    void log(const std::string& line) const;

    LogSink log_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;  // prepared once, reused by every flush
    std::map<std::string, Value, std::less<>> values_;
    std::string openError_;  // why open() found no database
    std::string lastFlushError_;
    bool lastFlushBusy_ = false;
};

// ---- the side table
//
// A few named whole numbers kept in the store's file beside the saved game, for what
// remembers something of its own across program starts (the house rating prompt counts
// launches). It is no part of the saved game: the store's flush and clear never touch its
// table, and it never touches theirs. Each call opens the file, runs its one statement
// and closes it again, so nothing is held open between calls and every write has reached
// storage when it returns.
class StoreSideTable {
public:
    static constexpr const char* kTable = "side_values";

    // Follows `store`: its file, and nothing at all while the store has no storage.
    StoreSideTable(const LocalStore& store, LogSink log = {})
        : store_(store), log_(std::move(log)) {}

    // The value of `key`; nothing when it was never written or cannot be read (logged).
    std::optional<std::int64_t> read(std::string_view key) const;
    // Writes `key` at once; false (and logged) when it could not be written.
    bool write(std::string_view key, std::int64_t value);

private:
    void log(const std::string& line) const;
    const LocalStore& store_;
    LogSink log_;
};

}  // namespace escape::platform
